#include "updates/endpoint_address.h"

#include <glib.h>

#include <array>
#include <cctype>
#include <utility>

namespace morvantile::updates {

namespace {

// Percent-encoding may use either hex case; the names themselves are exact.
bool matches_at(std::string_view text, std::size_t at, std::string_view pattern, bool any_case) {
  if (text.size() - at < pattern.size()) return false;
  if (!any_case) return text.substr(at, pattern.size()) == pattern;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != std::tolower(static_cast<unsigned char>(pattern[i])))
      return false;
  }
  return true;
}

std::string percent_encoded(std::string_view value) {
  gchar* escaped = g_uri_escape_string(std::string(value).c_str(), nullptr, FALSE);
  std::string out = escaped;
  g_free(escaped);
  return out;
}

}  // namespace

std::string fill_endpoint(std::string_view endpoint, const EndpointValues& values) {
  const std::array<std::pair<std::string_view, std::string_view>, 4> names{{
      {"current_version", values.current_version},
      {"target", values.target},
      {"arch", values.arch},
      {"bundle_type", values.bundle_type},
  }};
  std::string out;
  std::size_t at = 0;
  while (at < endpoint.size()) {
    bool replaced = false;
    for (const auto& [name, value] : names) {
      for (auto [open, close] : {std::pair<std::string_view, std::string_view>{"{{", "}}"}, {"%7B%7B", "%7D%7D"}}) {
        std::string placeholder = std::string(open) + std::string(name) + std::string(close);
        if (matches_at(endpoint, at, placeholder, open[0] == '%')) {
          out += percent_encoded(value);
          at += placeholder.size();
          replaced = true;
          break;
        }
      }
      if (replaced) break;
    }
    if (!replaced) out += endpoint[at++];
  }
  return out;
}

bool is_https_address(std::string_view address) {
  GUri* uri = g_uri_parse(std::string(address).c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* host = g_uri_get_host(uri);
  bool https = g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0 && host && *host;
  g_uri_unref(uri);
  return https;
}

}  // namespace morvantile::updates
