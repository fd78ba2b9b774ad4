#include "own_origin.h"

#include <glib.h>

#include <memory>

#include "product_configuration.h"

namespace morvantile::window {

namespace {

struct UriDeleter {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using Uri = std::unique_ptr<GUri, UriDeleter>;

Uri parse(std::string_view url) {
  std::string text(url);
  return Uri(g_uri_parse(text.c_str(), static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_SCHEME_NORMALIZE),
                         nullptr));
}

bool equals_ignoring_case(const char* value, std::string_view expected) {
  return value && g_ascii_strncasecmp(value, expected.data(), expected.size()) == 0 &&
         value[expected.size()] == '\0';
}

}  // namespace

bool is_own(std::string_view url) {
  auto uri = parse(url);
  if (!uri) return false;
  const char* scheme = g_uri_get_scheme(uri.get());
  const char* host = g_uri_get_host(uri.get());
  if (equals_ignoring_case(scheme, config::app_scheme)) return equals_ignoring_case(host, config::app_host);
  if (equals_ignoring_case(scheme, "https")) {
    return equals_ignoring_case(host, std::string(config::app_scheme) + "." + std::string(config::app_host));
  }
  return false;
}

std::string scheme_of(std::string_view url) {
  auto uri = parse(url);
  if (!uri) return {};
  std::string scheme = g_uri_get_scheme(uri.get());
  for (auto& c : scheme) c = g_ascii_tolower(c);
  return scheme;
}

std::optional<std::string> navigate_payload(std::string_view url) {
  auto uri = parse(url);
  if (!uri) return std::nullopt;
  std::string payload = g_uri_get_path(uri.get());
  if (payload.empty()) payload = "/";
  if (const char* query = g_uri_get_query(uri.get()); query && *query) payload += std::string("?") + query;
  if (const char* fragment = g_uri_get_fragment(uri.get()); fragment && *fragment) {
    payload += std::string("#") + fragment;
  }
  return payload;
}

}  // namespace morvantile::window
