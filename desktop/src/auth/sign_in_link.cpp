#include "auth/sign_in_link.h"

#include <glib.h>

#include "auth/token_text.h"
#include "product_configuration.h"

namespace morvantile::auth {

namespace {

// The first value of each name, decoded as an HTML form; false when the query
// cannot be decoded.
bool first_values(const char* query, std::optional<std::string>& code, std::optional<std::string>& state) {
  if (!query) return true;
  GUriParamsIter iter;
  g_uri_params_iter_init(&iter, query, -1, "&", G_URI_PARAMS_WWW_FORM);
  gchar* name = nullptr;
  gchar* value = nullptr;
  GError* error = nullptr;
  while (g_uri_params_iter_next(&iter, &name, &value, &error)) {
    std::string_view key(name);
    if (key == "code" && !code) code = value;
    else if (key == "state" && !state) state = value;
    g_free(name);
    g_free(value);
  }
  if (error) {
    g_error_free(error);
    return false;
  }
  return true;
}

}  // namespace

std::optional<SignInLink> parse_sign_in_link(std::string_view url) {
  std::string text(url);
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return std::nullopt;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  bool ours = g_strcmp0(scheme, std::string(config::link_scheme).c_str()) == 0 && g_strcmp0(host, "auth") == 0;
  std::optional<std::string> code;
  std::optional<std::string> state;
  bool decoded = ours && first_values(g_uri_get_query(uri), code, state);
  g_uri_unref(uri);
  if (!decoded || !code || !state || !is_token_text(*code) || !is_token_text(*state)) return std::nullopt;
  return SignInLink{std::move(*code), std::move(*state)};
}

}  // namespace morvantile::auth
