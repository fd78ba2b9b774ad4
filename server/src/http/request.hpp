#pragma once
// One request as handlers see it. Header names are matched case-insensitively.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::http {

struct CaseInsensitiveLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class Request {
 public:
  std::string method;        // upper case: GET, POST, ...
  std::string path;          // decoded path, without the query
  std::string target;        // as sent: path and query
  std::multimap<std::string, std::string, CaseInsensitiveLess> headers;
  std::multimap<std::string, std::string> query;     // decoded names and values
  std::map<std::string, std::string> path_params;    // filled by the router
  std::map<std::string, std::string> cookies;
  std::string body;
  std::filesystem::path body_file;  // routes with `body_to_file`: where the body is
  std::string body_sha256;          // and its SHA-256, lower-case hex
  std::string client_address;  // peer IP address
  std::string trace_id;        // 32 lowercase hex digits
  std::optional<std::string> account_id;  // set by the authenticator on non-public routes

  std::optional<std::string> header(std::string_view name) const;
  std::optional<std::string> query_param(std::string_view name) const;  // first value
  std::vector<std::string> query_values(std::string_view name) const;
  std::optional<std::string> cookie(std::string_view name) const;
  const std::string& path_param(std::string_view name) const;  // throws std::out_of_range
  // The signed-in account; throws Problem::unauthorized when there is none.
  const std::string& account() const;

  // Parses `target` into path and query, and the Cookie header into cookies.
  static Request from_target(std::string method, std::string target);
  void parse_cookies();
};

}  // namespace morvantile::http
