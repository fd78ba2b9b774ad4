#include "iam/request_origin.hpp"

#include "http/problem.hpp"

#include <algorithm>

namespace morvantile::iam {

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "scheme://host[:port]" of an absolute address, lower-cased.
std::string origin_of(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const auto end = url.find_first_of("/?#", scheme + 3);
  return lower(url.substr(0, end));
}

std::optional<std::string> named_origin(const http::Request& request) {
  if (auto origin = request.header("Origin"); origin && *origin != "null") return lower(*origin);
  if (auto referer = request.header("Referer")) return origin_of(*referer);
  return std::nullopt;
}

}  // namespace

bool is_safe_method(const std::string& method) {
  return method == "GET" || method == "HEAD" || method == "OPTIONS";
}

bool names_no_origin(const http::Request& request) {
  return !request.header("Origin") && !request.header("Referer");
}

bool comes_from_own_origin(const http::Request& request, const std::string& public_origin) {
  const auto origin = named_origin(request);
  if (!origin || origin->empty()) return false;
  if (!public_origin.empty() && *origin == lower(public_origin)) return true;
  if (auto host = request.header("Host")) {
    const auto own = lower(*host);
    return *origin == "http://" + own || *origin == "https://" + own;
  }
  return false;
}

void check_request_origin(const http::Request& request, const std::string& public_origin, bool required) {
  if (is_safe_method(request.method)) return;
  if (!required && names_no_origin(request)) return;
  if (!comes_from_own_origin(request, public_origin)) {
    throw http::Problem::forbidden("This request came from another site, so it was refused.");
  }
}

}  // namespace morvantile::iam
