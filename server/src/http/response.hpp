#pragma once
// What a handler answers: a status, headers and either a whole body or a
// streaming function that writes chunks (Server-Sent Events and the like).
#include "http/chunk_writer.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvantile::http {

struct CookieOptions {
  std::string path = "/";
  std::optional<long> max_age_seconds;  // absent: a session cookie
  bool http_only = true;
  bool secure = true;
  std::string same_site = "Lax";
};

class Response {
 public:
  using Stream = std::function<void(ChunkWriter&)>;

  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Stream stream;  // when set, `body` is ignored and the answer is chunked

  static Response json(const nlohmann::json& value, int status = 200);
  static Response no_content();
  static Response bytes(std::string content_type, std::string data, int status = 200);
  static Response streaming(std::string content_type, Stream stream);

  Response& header(std::string name, std::string value);
  Response& set_cookie(std::string_view name, std::string_view value, const CookieOptions& options = {});
  Response& clear_cookie(std::string_view name, const CookieOptions& options = {});
  std::optional<std::string> header_value(std::string_view name) const;
};

}  // namespace morvantile::http
