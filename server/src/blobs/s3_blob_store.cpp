#include "blobs/s3_blob_store.hpp"

#include "blobs/content_sniffing.hpp"
#include "hashing/sha256.hpp"
#include "http/content_disposition.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

#include <curl/curl.h>
#include <sodium.h>

#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

namespace morvantile::blobs {

using hashing::Sha256;

namespace {

struct CurlAnswer {
  long status = 0;
  std::uint64_t length = 0;  // Content-Length of the answer (HEAD)
};

using Sink = std::function<bool(std::string_view)>;  // false stops the transfer

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto& sink = *static_cast<Sink*>(user);
  return sink(std::string_view(data, size * count)) ? size * count : 0;
}

// One request to the store at a presigned address; throws when no answer came.
CurlAnswer perform(const std::string& method, const std::string& url, const std::vector<std::string>& headers = {},
                   Sink sink = [](std::string_view) { return true; }) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("libcurl could not start");
  curl_slist* list = nullptr;
  for (const auto& header : headers) list = curl_slist_append(list, header.c_str());
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> header_list(list, curl_slist_free_all);
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, method.c_str());
  if (method == "HEAD") curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, header_list.get());
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 600L);
  auto code = curl_easy_perform(curl.get());
  CurlAnswer answer;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
  if (code != CURLE_OK && !(code == CURLE_WRITE_ERROR && answer.status >= 200))
    throw std::runtime_error(std::string("the object store did not answer: ") + curl_easy_strerror(code));
  curl_off_t length = -1;
  curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  if (length > 0) answer.length = static_cast<std::uint64_t>(length);
  return answer;
}

std::string base64_of_hex(const std::string& hex_digest) {
  std::string raw;
  for (std::size_t i = 0; i + 1 < hex_digest.size(); i += 2) raw += static_cast<char>(std::stoi(hex_digest.substr(i, 2), nullptr, 16));
  std::string out(sodium_base64_encoded_len(raw.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), raw.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

}  // namespace

S3BlobStore::S3BlobStore(S3Settings settings)
    : settings_(std::move(settings)), presigner_(settings_.endpoint, settings_.region, settings_.credentials) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
}

std::string S3BlobStore::planned_key(const UploadSlot& slot) const { return slot.account_id + "/" + slot.file_id; }

std::string S3BlobStore::object_path(const std::string& key) const { return "/" + settings_.bucket + "/" + key; }

std::string S3BlobStore::presign(std::string method, const std::string& path, std::map<std::string, std::string> query,
                                 std::map<std::string, std::string> headers) const {
  return presigner_.presign({std::move(method), path, std::move(query), std::move(headers), read_address_lifetime},
                            store::now());
}

UploadAddress S3BlobStore::upload_address(const UploadSlot& slot, const std::string& planned_key) const {
  // The length is signed (the browser sends it by itself); the other
  // signed headers are the ones the page must send.
  std::map<std::string, std::string> signed_headers{{"content-length", std::to_string(slot.size)}};
  UploadAddress address;
  const auto type = slot.content_type.empty() ? std::string("application/octet-stream") : slot.content_type;
  signed_headers["content-type"] = type;
  address.headers.emplace_back("Content-Type", type);
  // A slot takes bytes once: the store refuses a PUT over an object that exists.
  signed_headers["if-none-match"] = "*";
  address.headers.emplace_back("If-None-Match", "*");
  if (slot.sha256) {
    signed_headers["x-amz-checksum-sha256"] = base64_of_hex(*slot.sha256);
    address.headers.emplace_back("x-amz-checksum-sha256", signed_headers["x-amz-checksum-sha256"]);
  }
  address.url = presigner_.presign({"PUT", object_path(planned_key), {}, signed_headers, upload_address_lifetime},
                                   store::now());
  return address;
}

std::string S3BlobStore::read_address(const ReadRequest& request) const {
  const bool inline_ok = !request.download && is_previewable(request.content_type);
  return presign("GET", object_path(request.ref.key),
                 {{"response-content-type", inline_ok ? request.content_type : "application/octet-stream"},
                  {"response-content-disposition", http::content_disposition(!inline_ok, request.file_name)}});
}

std::optional<StoredBlob> S3BlobStore::inspect(const BlobRef& ref, bool with_digest) const {
  const auto head = perform("HEAD", presign("HEAD", object_path(ref.key)));
  if (head.status == 404 || head.status == 403) return std::nullopt;
  if (head.status < 200 || head.status >= 300)
    throw std::runtime_error("the object store answered " + std::to_string(head.status));
  StoredBlob blob;
  blob.size = head.length;
  Sha256 sum;
  std::uint64_t seen = 0;
  auto answer = perform("GET", presign("GET", object_path(ref.key)),
                        with_digest ? std::vector<std::string>{} : std::vector<std::string>{"Range: bytes=0-511"},
                        [&](std::string_view data) {
                          if (blob.head.size() < sniff_length)
                            blob.head.append(data.substr(0, sniff_length - blob.head.size()));
                          if (!with_digest) return blob.head.size() < sniff_length;
                          sum.update(data);
                          seen += data.size();
                          return true;
                        });
  if (answer.status < 200 || answer.status >= 300)
    throw std::runtime_error("the object store answered " + std::to_string(answer.status));
  if (with_digest) {
    if (seen != blob.size) throw std::runtime_error("the object store sent fewer bytes than it holds");
    blob.sha256 = sum.hex();
  }
  return blob;
}

void S3BlobStore::remove(const BlobRef& ref) const {
  auto answer = perform("DELETE", presign("DELETE", object_path(ref.key)));
  if (answer.status != 204 && answer.status != 200 && answer.status != 404)
    throw std::runtime_error("the object store refused a delete (" + std::to_string(answer.status) + ")");
}

void S3BlobStore::remove_account(const std::string& account_id) const {
  // Page through the account's objects (ListObjectsV2) and delete each.
  std::string token;
  for (int pages = 0; pages < 100000; ++pages) {
    std::map<std::string, std::string> query{{"list-type", "2"}, {"prefix", account_id + "/"}};
    if (!token.empty()) query["continuation-token"] = token;
    std::string xml;
    auto answer = perform("GET", presign("GET", "/" + settings_.bucket, query), {}, [&](std::string_view data) {
      xml.append(data);
      return true;
    });
    if (answer.status != 200) throw std::runtime_error("the object store refused a listing (" + std::to_string(answer.status) + ")");
    for (std::size_t at = xml.find("<Key>"); at != std::string::npos; at = xml.find("<Key>", at)) {
      auto end = xml.find("</Key>", at);
      if (end == std::string::npos) break;
      const auto key = xml.substr(at + 5, end - at - 5);
      // Keys are "{account}/{fileId}", made by this server: nothing to unescape.
      if (key.rfind(account_id + "/", 0) == 0) remove({account_id, "", key});
      at = end;
    }
    auto next = xml.find("<NextContinuationToken>");
    if (xml.find("<IsTruncated>true</IsTruncated>") == std::string::npos || next == std::string::npos) return;
    auto end = xml.find("</NextContinuationToken>", next);
    token = xml.substr(next + 23, end - next - 23);
  }
}

std::filesystem::path S3BlobStore::local_copy(const BlobRef& ref, const std::filesystem::path& scratch) const {
  std::filesystem::create_directories(scratch);
  auto path = scratch / store::new_uuid();
  std::ofstream file(path, std::ios::binary);
  auto answer = perform("GET", presign("GET", object_path(ref.key)), {}, [&](std::string_view data) {
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(file);
  });
  if (answer.status != 200 || !file) throw std::runtime_error("the object store did not send " + ref.key);
  return path;
}

}  // namespace morvantile::blobs
