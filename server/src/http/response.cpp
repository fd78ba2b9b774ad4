#include "http/response.hpp"

#include <strings.h>

namespace morvantile::http {

Response Response::json(const nlohmann::json& value, int status) {
  Response response;
  response.status = status;
  response.headers.emplace_back("Content-Type", "application/json");
  response.body = value.dump();
  return response;
}

Response Response::no_content() {
  Response response;
  response.status = 204;
  return response;
}

Response Response::bytes(std::string content_type, std::string data, int status) {
  Response response;
  response.status = status;
  response.headers.emplace_back("Content-Type", std::move(content_type));
  response.body = std::move(data);
  return response;
}

Response Response::streaming(std::string content_type, Stream stream) {
  Response response;
  response.headers.emplace_back("Content-Type", std::move(content_type));
  response.headers.emplace_back("Cache-Control", "no-cache");
  response.stream = std::move(stream);
  return response;
}

Response& Response::header(std::string name, std::string value) {
  headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

namespace {
std::string cookie_attributes(const CookieOptions& options) {
  std::string text = "; Path=" + options.path;
  if (options.max_age_seconds) text += "; Max-Age=" + std::to_string(*options.max_age_seconds);
  if (options.http_only) text += "; HttpOnly";
  if (options.secure) text += "; Secure";
  if (!options.same_site.empty()) text += "; SameSite=" + options.same_site;
  return text;
}
}  // namespace

Response& Response::set_cookie(std::string_view name, std::string_view value, const CookieOptions& options) {
  return header("Set-Cookie", std::string(name) + "=" + std::string(value) + cookie_attributes(options));
}

Response& Response::clear_cookie(std::string_view name, const CookieOptions& options) {
  CookieOptions expired = options;
  expired.max_age_seconds = 0;
  return set_cookie(name, "", expired);
}

std::optional<std::string> Response::header_value(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) return value;
  return std::nullopt;
}

}  // namespace morvantile::http
