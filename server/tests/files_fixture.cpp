/*
 * Runs a test server on either kind of blob storage and takes files through an upload over HTTP.
 * An upload has three steps that must keep their order: make_slot reserves it, put_bytes sends the
 * content to the address and with the headers named in the slot, and the complete call turns it
 * into a listed file. The helpers throw on an unexpected status, so a broken setup step ends the
 * test at once with the server's answer in the message.
 */
#include "files_fixture.hpp"

#include <chrono>
#include <stdexcept>

namespace morvantile::testing {

using nlohmann::json;

FilesServer::FilesServer(FilesServerOptions options) {
  TestServerOptions server_options;
  server_options.args = options.args;
  if (options.storage == "s3") {
    s3_ = std::make_unique<S3StandIn>();
    auto args = s3_->server_args();
    server_options.args.insert(server_options.args.end(), args.begin(), args.end());
    server_options.environment = s3_->server_environment();
  }
  server_ = std::make_unique<TestServer>(server_options);
}

std::size_t FilesServer::stored_blobs(const std::string& account_id) const {
  // The slash ends the account's part of the key, so an id that merely begins with the same
  // characters is not counted.
  if (s3_) return s3_->object_count(account_id + "/");
  std::size_t count = 0;
  std::error_code error;
  const auto folder = server_->data_dir() / "blobs" / account_id;
  // Uses the overloads that report through an error code: a folder that does not exist counts as
  // 0, and a failure during the walk ends the count instead of throwing.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file()) ++count;
  return count;
}

json expect_answer(const HttpResponse& response, long expected) {
  if (response.status != expected)
    throw std::runtime_error("expected " + std::to_string(expected) + ", got " + std::to_string(response.status) +
                             ": " + response.body);
  // An answer without a body, such as a 204, becomes an empty object, since parsing an empty
  // string as JSON would fail.
  return response.body.empty() ? json::object() : response.json();
}

json make_slot(HttpClient& client, const std::string& name, std::size_t size, const std::optional<std::string>& folder,
               const std::optional<std::string>& sha256) {
  json body = {{"name", name}, {"size", size}, {"contentType", "application/octet-stream"}};
  if (folder) body["folderId"] = *folder;
  if (sha256) body["sha256"] = *sha256;
  return expect_answer(client.post("/api/files/uploads", body), 201);
}

HttpResponse send_to(const std::string& method, const std::string& url, const std::string& body, const Headers& headers) {
  const auto scheme_end = url.find("://");
  const auto path_start = url.find('/', scheme_end + 3);
  HttpClient client(url.substr(0, path_start));
  std::string content_type;
  Headers others;
  for (const auto& [name, value] : headers) {
    // The content type is an argument of its own in the client, so it is taken out of the list
    // here and not sent twice. The name is matched with exactly this spelling.
    if (name == "Content-Type") {
      content_type = value;
    } else {
      others.emplace_back(name, value);
    }
  }
  return client.request(method, url.substr(path_start), body, content_type, others);
}

HttpResponse put_bytes(const json& slot, const std::string& bytes) {
  Headers headers;
  for (const auto& header : slot["upload"]["headers"]) headers.emplace_back(header["name"], header["value"]);
  return send_to("PUT", slot["upload"]["url"], bytes, headers);
}

json upload(HttpClient& client, const std::string& name, const std::string& bytes, const std::optional<std::string>& folder) {
  auto slot = make_slot(client, name, bytes.size(), folder);
  auto stored = put_bytes(slot, bytes);
  // Accepts the whole 2xx range, because the storage engines need not answer with the same success
  // code.
  if (stored.status < 200 || stored.status >= 300)
    throw std::runtime_error("storage refused the upload (" + std::to_string(stored.status) + "): " + stored.body);
  return expect_answer(client.post("/api/files/" + slot["file"]["id"].get<std::string>() + "/complete", json::object()), 200);
}

json make_file_folder(HttpClient& client, const std::string& name, const std::optional<std::string>& parent) {
  json body = {{"name", name}};
  if (parent) body["parentId"] = *parent;
  return expect_answer(client.post("/api/files/folders", body), 201);
}

std::string account_id_of(HttpClient& client) {
  return expect_answer(client.get("/api/account"), 200)["account"]["id"];
}

std::vector<std::string> names(const json& page) {
  std::vector<std::string> out;
  for (const auto& item : page["items"]) out.push_back(item["name"]);
  return out;
}

std::string png_bytes() {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
      0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
      0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // The length is passed along because the data contains zero bytes, where a plain C string would
  // end.
  return std::string(reinterpret_cast<const char*>(png), sizeof png);
}

}  // namespace morvantile::testing
