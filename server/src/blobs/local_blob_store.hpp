#pragma once
// The default engine: a content-addressed folder `{data}/blobs/{account}/
// {aa}/{sha256}`, with upload and read addresses on the server's own origin
// (`/api/blobs/{fileId}`) signed with the server's secret. The signature binds
// the account, the file, the method, the expiry and, for an upload, the size
// and the digest when one was declared. An upload is written to the spool
// folder first and renamed into place only when its size and digest match,
// so the folder never holds half a file and no upload replaces another's bytes.
#include "blobs/blob_store.hpp"
#include "config/secrets.hpp"
#include "http/request.hpp"

namespace morvantile::blobs {

// What a verified upload address allows.
struct UploadClaim {
  std::string account_id;
  std::string file_id;
  std::uint64_t size = 0;
  std::optional<std::string> sha256;
};

// What a verified read address allows.
struct ReadClaim {
  BlobRef ref;
  bool download = false;
};

class LocalBlobStore : public BlobStore {
 public:
  LocalBlobStore(std::filesystem::path folder, std::string public_origin, const config::Secrets& secrets);

  std::string engine() const override { return "local"; }
  std::string planned_key(const UploadSlot&) const override { return {}; }
  UploadAddress upload_address(const UploadSlot& slot, const std::string& planned_key) const override;
  std::string read_address(const ReadRequest& request) const override;
  std::optional<StoredBlob> inspect(const BlobRef& ref, bool with_digest) const override;
  void remove(const BlobRef& ref) const override;
  void remove_account(const std::string& account_id) const override;
  std::filesystem::path local_copy(const BlobRef& ref, const std::filesystem::path& scratch) const override;

  // Throw Problem 403 `invalid_signature` for a forged, altered or expired address.
  UploadClaim verify_upload(const http::Request& request) const;
  ReadClaim verify_read(const http::Request& request) const;
  // Checks the spooled body (and its SHA-256, taken as it arrived) against
  // the claim and moves it into place; answers the digest (the key). Throws
  // Problem on a size or digest mismatch.
  std::string keep(const std::filesystem::path& spooled, const std::string& digest, const UploadClaim& claim) const;
  // The file of stored bytes; throws std::invalid_argument for a key that is no digest.
  std::filesystem::path path_of(const BlobRef& ref) const;

 private:
  std::filesystem::path folder_;
  std::string origin_;
  const config::Secrets& secrets_;
};

}  // namespace morvantile::blobs
