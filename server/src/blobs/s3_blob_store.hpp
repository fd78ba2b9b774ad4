#pragma once
// The engine for larger deployments: an S3-compatible object store, objects
// at `{bucket}/{account}/{fileId}` (path style). Browsers send and read the
// bytes through presigned addresses (Signature V4): an upload address is
// signed for PUT with the exact length (and checksum, when declared), a read
// address for GET with the answer's type and disposition. The server itself
// talks to the store (libcurl) only to check an upload at completion, for
// exports, and to delete.
#include "blobs/blob_store.hpp"
#include "blobs/sigv4_presigner.hpp"

namespace morvantile::blobs {

struct S3Settings {
  std::string endpoint;  // "https://s3.example.net"
  std::string bucket;
  std::string region = "us-east-1";
  S3Credentials credentials;
};

class S3BlobStore : public BlobStore {
 public:
  explicit S3BlobStore(S3Settings settings);

  std::string engine() const override { return "s3"; }
  std::string planned_key(const UploadSlot& slot) const override;
  UploadAddress upload_address(const UploadSlot& slot, const std::string& planned_key) const override;
  std::string read_address(const ReadRequest& request) const override;
  std::optional<StoredBlob> inspect(const BlobRef& ref, bool with_digest) const override;
  void remove(const BlobRef& ref) const override;
  void remove_account(const std::string& account_id) const override;
  std::filesystem::path local_copy(const BlobRef& ref, const std::filesystem::path& scratch) const override;

 private:
  std::string object_path(const std::string& key) const;
  std::string presign(std::string method, const std::string& path, std::map<std::string, std::string> query = {},
                      std::map<std::string, std::string> headers = {}) const;

  S3Settings settings_;
  SigV4Presigner presigner_;
};

}  // namespace morvantile::blobs
