#include "framework/asset_scheme_gtk.h"

#include <webkit2/webkit2.h>

#include "framework/content_type.h"
#include "platform/log.h"
#include "window/own_origin.h"
#include "product_configuration.h"

namespace morvantile::framework {

namespace {

void fail(WebKitURISchemeRequest* request, const std::string& message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

std::string request_path(WebKitURISchemeRequest* request) {
  const char* raw = webkit_uri_scheme_request_get_path(request);
  if (!raw) return "/";
  gchar* decoded = g_uri_unescape_string(raw, "/");
  std::string path = decoded ? decoded : raw;
  g_free(decoded);
  return path;
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const auto& serving = *static_cast<const AssetServing*>(data);
  std::string path = request_path(request);
  const AssetEntry* entry = serving.table->resolve(path);
  if (!entry || !window::is_own(webkit_uri_scheme_request_get_uri(request))) {
    fail(request, "nothing is embedded at " + path);
    return;
  }
  std::string body;
  try {
    body = AssetTable::decompress(*entry);
  } catch (const std::exception& error) {
    platform::log("assets", platform::LogLevel::error, error.what());
    fail(request, error.what());
    return;
  }
  auto type = std::string(content_type_for(entry->key));
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", type.c_str());
  if (is_html(entry->key)) {
    auto policy = content_security_policy(serving.policy_sources, entry->script_hashes, serving.nonce);
    soup_message_headers_replace(headers, "Content-Security-Policy", policy.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetServing& serving) {
  std::string scheme(config::app_scheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve, const_cast<AssetServing*>(&serving),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace morvantile::framework
