#pragma once
// A small HTTP client for tests (libcurl), with its own cookie jar, default
// headers and JSON helpers. Never throws on an HTTP status; throws
// std::runtime_error when no answer arrives.
#include <nlohmann/json.hpp>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::testing {

struct HttpResponse {
  long status = 0;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;

  std::optional<std::string> header(std::string_view name) const;
  nlohmann::json json() const;  // throws when the body is not JSON
};

using Headers = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
 public:
  explicit HttpClient(std::string base_url);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpResponse get(const std::string& path, const Headers& headers = {});
  HttpResponse del(const std::string& path, const Headers& headers = {});
  HttpResponse post(const std::string& path, const nlohmann::json& body, const Headers& headers = {});
  HttpResponse patch(const std::string& path, const nlohmann::json& body, const Headers& headers = {});
  HttpResponse put(const std::string& path, const nlohmann::json& body, const Headers& headers = {});
  // Any method with a raw body (empty: none) and its content type.
  HttpResponse request(const std::string& method, const std::string& path, const std::string& body = {},
                       const std::string& content_type = {}, const Headers& headers = {});

  // Sent with every request of this client (e.g. Authorization); "" removes it.
  void set_header(const std::string& name, const std::string& value);
  // The cookie jar: filled from Set-Cookie answers, sent back as Cookie.
  std::optional<std::string> cookie(const std::string& name) const;
  void set_cookie(const std::string& name, const std::string& value);
  void clear_cookies();
  void set_timeout(std::chrono::milliseconds timeout);

  const std::string& base_url() const { return base_url_; }

 private:
  std::string base_url_;
  std::map<std::string, std::string> default_headers_;
  std::map<std::string, std::string> cookies_;
  std::chrono::milliseconds timeout_{30000};
  void* curl_;
};

}  // namespace morvantile::testing
