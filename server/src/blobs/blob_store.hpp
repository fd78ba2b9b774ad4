#pragma once
// Where file bytes live, behind one interface with two engines: the local
// blob folder (the default) and an S3-compatible object store. Browsers send
// and read the bytes themselves through short-lived addresses that the
// store signs; the server only hands the addresses out and checks at
// completion what arrived.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvantile::blobs {

// What a signed upload address allows: one file of one account, by PUT,
// exactly `size` bytes, and when `sha256` is set, exactly those bytes.
struct UploadSlot {
  std::string account_id;
  std::string file_id;
  std::uint64_t size = 0;
  std::string content_type;
  std::optional<std::string> sha256;  // lower-case hex
};

struct UploadAddress {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // to send with the PUT, exactly
};

// Stored bytes: `key` names them inside the account (the local engine's
// digest, or the object key).
struct BlobRef {
  std::string account_id;
  std::string file_id;
  std::string key;
};

struct ReadRequest {
  BlobRef ref;
  bool download = false;    // as an attachment, else inline when previewable
  std::string file_name;    // offered to the browser for a download
  std::string content_type; // what the bytes were found to be
};

struct StoredBlob {
  std::uint64_t size = 0;
  std::string head;                   // the first bytes, for the content type
  std::optional<std::string> sha256;  // when asked for
};

inline constexpr std::chrono::seconds upload_address_lifetime{3600};
inline constexpr std::chrono::seconds read_address_lifetime{900};

class BlobStore {
 public:
  virtual ~BlobStore() = default;

  virtual std::string engine() const = 0;  // "local" or "s3"
  // The key the bytes of a new upload get, when known before they arrive
  // (the object key); empty when it is found on arrival (the digest).
  virtual std::string planned_key(const UploadSlot& slot) const = 0;
  virtual UploadAddress upload_address(const UploadSlot& slot, const std::string& planned_key) const = 0;
  virtual std::string read_address(const ReadRequest& request) const = 0;

  // What is stored under `ref`, or nothing; reads every byte only when
  // `with_digest`. Throws std::runtime_error when the store cannot be asked.
  virtual std::optional<StoredBlob> inspect(const BlobRef& ref, bool with_digest) const = 0;
  virtual void remove(const BlobRef& ref) const = 0;
  virtual void remove_account(const std::string& account_id) const = 0;
  // A file on this machine with the bytes, made in `scratch` when they live
  // elsewhere (the caller removes `scratch`).
  virtual std::filesystem::path local_copy(const BlobRef& ref, const std::filesystem::path& scratch) const = 0;
};

}  // namespace morvantile::blobs
