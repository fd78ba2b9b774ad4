#include "blobs/local_blob_store.hpp"

#include "blobs/content_sniffing.hpp"
#include "hashing/sha256.hpp"
#include "http/problem.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

#include <fstream>

namespace morvantile::blobs {

using hashing::is_sha256_hex;

namespace {

std::int64_t unix_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(store::now().time_since_epoch()).count();
}

std::string upload_message(const UploadClaim& claim, std::int64_t expires) {
  return "blob-put\n" + claim.account_id + "\n" + claim.file_id + "\n" + std::to_string(claim.size) + "\n" +
         claim.sha256.value_or("") + "\n" + std::to_string(expires);
}

std::string read_message(const BlobRef& ref, bool download, std::int64_t expires) {
  return "blob-get\n" + ref.account_id + "\n" + ref.file_id + "\n" + ref.key + "\n" + (download ? "1" : "0") + "\n" +
         std::to_string(expires);
}

http::Problem refused() {
  return http::Problem(403, "invalid_signature", "Address refused",
                       "This file address has expired or is not valid. Open the file again.");
}

std::int64_t whole(const std::optional<std::string>& text) {
  if (!text || text->empty() || text->size() > 19 || text->find_first_not_of("0123456789") != std::string::npos)
    throw refused();
  return std::stoll(*text);
}

std::string required(const http::Request& request, const char* name) {
  auto value = request.query_param(name);
  if (!value) throw refused();
  return *value;
}

}  // namespace

LocalBlobStore::LocalBlobStore(std::filesystem::path folder, std::string public_origin, const config::Secrets& secrets)
    : folder_(std::move(folder)), origin_(std::move(public_origin)), secrets_(secrets) {
  std::filesystem::create_directories(folder_);
}

UploadAddress LocalBlobStore::upload_address(const UploadSlot& slot, const std::string&) const {
  UploadClaim claim{slot.account_id, slot.file_id, slot.size, slot.sha256};
  const auto expires = unix_now() + upload_address_lifetime.count();
  std::string url = origin_ + "/api/blobs/" + slot.file_id + "?account=" + slot.account_id +
                    "&size=" + std::to_string(slot.size) + (slot.sha256 ? "&sha256=" + *slot.sha256 : "") +
                    "&expires=" + std::to_string(expires) + "&signature=" + secrets_.sign(upload_message(claim, expires));
  return {url, {}};
}

std::string LocalBlobStore::read_address(const ReadRequest& request) const {
  const auto expires = unix_now() + read_address_lifetime.count();
  const auto& ref = request.ref;
  return origin_ + "/api/blobs/" + ref.file_id + "?account=" + ref.account_id + "&key=" + ref.key +
         (request.download ? "&download=1" : "") + "&expires=" + std::to_string(expires) +
         "&signature=" + secrets_.sign(read_message(ref, request.download, expires));
}

UploadClaim LocalBlobStore::verify_upload(const http::Request& request) const {
  UploadClaim claim;
  claim.account_id = required(request, "account");
  claim.file_id = request.path_param("fileId");
  claim.size = static_cast<std::uint64_t>(whole(request.query_param("size")));
  if (auto digest = request.query_param("sha256")) claim.sha256 = *digest;
  const auto expires = whole(request.query_param("expires"));
  if (expires < unix_now() || !secrets_.verify(upload_message(claim, expires), required(request, "signature")))
    throw refused();
  return claim;
}

ReadClaim LocalBlobStore::verify_read(const http::Request& request) const {
  ReadClaim claim;
  claim.ref = {required(request, "account"), request.path_param("fileId"), required(request, "key")};
  claim.download = request.query_param("download").value_or("") == "1";
  const auto expires = whole(request.query_param("expires"));
  if (expires < unix_now() ||
      !secrets_.verify(read_message(claim.ref, claim.download, expires), required(request, "signature")))
    throw refused();
  return claim;
}

std::filesystem::path LocalBlobStore::path_of(const BlobRef& ref) const {
  // Both parts come from signed addresses or the store, and are checked
  // again here so no value can lead outside the folder.
  if (!store::is_uuid(ref.account_id) || !is_sha256_hex(ref.key)) throw std::invalid_argument("not a blob reference");
  return folder_ / ref.account_id / ref.key.substr(0, 2) / ref.key;
}

std::string LocalBlobStore::keep(const std::filesystem::path& spooled, const std::string& digest,
                                 const UploadClaim& claim) const {
  std::error_code error;
  const auto size = std::filesystem::file_size(spooled, error);
  if (error) throw http::Problem::internal();
  if (size != claim.size)
    throw http::Problem(400, "size_mismatch", "Size mismatch",
                        "The upload has " + std::to_string(size) + " bytes, not the " + std::to_string(claim.size) +
                            " announced. Upload the file again.");
  if (!is_sha256_hex(digest)) throw http::Problem::internal();
  if (claim.sha256 && *claim.sha256 != digest)
    throw http::Problem(400, "digest_mismatch", "Digest mismatch",
                        "The bytes that arrived are not the file that was announced. Upload the file again.");
  const auto target = path_of({claim.account_id, claim.file_id, digest});
  std::filesystem::create_directories(target.parent_path(), error);
  // The same bytes stored before are already in place under the same name.
  if (std::filesystem::exists(target, error)) return digest;
  std::filesystem::rename(spooled, target, error);
  if (error) {
    // Another file system: copy beside the target, then rename.
    auto partial = target;
    partial += ".partial-" + store::new_uuid();
    std::filesystem::copy_file(spooled, partial, error);
    if (!error) std::filesystem::rename(partial, target, error);
    if (error) {
      std::filesystem::remove(partial, error);
      throw http::Problem::unavailable("The upload could not be stored right now. Try again later.");
    }
  }
  return digest;
}

std::optional<StoredBlob> LocalBlobStore::inspect(const BlobRef& ref, bool with_digest) const {
  if (ref.key.empty()) return std::nullopt;
  const auto path = path_of(ref);
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  StoredBlob blob;
  blob.size = std::filesystem::file_size(path);
  blob.head.resize(sniff_length);
  file.read(blob.head.data(), static_cast<std::streamsize>(blob.head.size()));
  blob.head.resize(static_cast<std::size_t>(file.gcount()));
  if (with_digest) blob.sha256 = ref.key;  // the name is the digest, checked on arrival
  return blob;
}

void LocalBlobStore::remove(const BlobRef& ref) const {
  std::error_code ignored;
  std::filesystem::remove(path_of(ref), ignored);
}

void LocalBlobStore::remove_account(const std::string& account_id) const {
  if (!store::is_uuid(account_id)) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_ / account_id, ignored);
}

std::filesystem::path LocalBlobStore::local_copy(const BlobRef& ref, const std::filesystem::path&) const {
  return path_of(ref);
}

}  // namespace morvantile::blobs
