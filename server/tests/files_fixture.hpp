#pragma once
// The files tests: a server whose file bytes go to the local blob folder or
// to a real S3-compatible stand-in, and the steps of an upload as a browser
// takes them (slot, PUT to the slot's address with its headers, complete).
#include "browser_sign_in.hpp"
#include "support/s3_stand_in.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace morvantile::testing {

struct FilesServerOptions {
  std::string storage = "local";  // or "s3"
  std::vector<std::string> args;
};

class FilesServer {
 public:
  explicit FilesServer(FilesServerOptions options);

  TestServer& server() { return *server_; }
  bool s3() const { return s3_ != nullptr; }
  S3StandIn& stand_in() { return *s3_; }
  // Stored objects (s3) or blob files (local) of an account.
  std::size_t stored_blobs(const std::string& account_id) const;

 private:
  std::unique_ptr<S3StandIn> s3_;
  std::unique_ptr<TestServer> server_;
};

// The answer's JSON; throws with the body when the status is not `expected`.
nlohmann::json expect_answer(const HttpResponse& response, long expected);

// POST /api/files/uploads; answers the slot.
nlohmann::json make_slot(HttpClient& client, const std::string& name, std::size_t size,
                         const std::optional<std::string>& folder = std::nullopt,
                         const std::optional<std::string>& sha256 = std::nullopt);
// PUT of the bytes to the slot's address with its headers.
HttpResponse put_bytes(const nlohmann::json& slot, const std::string& bytes);
HttpResponse send_to(const std::string& method, const std::string& url, const std::string& body = {},
                     const Headers& headers = {});
// A whole upload; answers the finished file.
nlohmann::json upload(HttpClient& client, const std::string& name, const std::string& bytes,
                      const std::optional<std::string>& folder = std::nullopt);

nlohmann::json make_file_folder(HttpClient& client, const std::string& name,
                                const std::optional<std::string>& parent = std::nullopt);
std::string account_id_of(HttpClient& client);
// Names of a listing page's items, in order.
std::vector<std::string> names(const nlohmann::json& page);

// A tiny PNG (a 1x1 pixel).
std::string png_bytes();

}  // namespace morvantile::testing
