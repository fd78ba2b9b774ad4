#include "updates/https_client.h"

#include <libsoup/soup.h>

#include "updates/endpoint_address.h"
#include "updates/update_error.h"

namespace morvantile::updates {

namespace {

constexpr int redirect_limit = 10;
constexpr guint timeout_seconds = 60;

std::string take_message(GError* error) {
  std::string text = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  return text;
}

}  // namespace

HttpsClient::HttpsClient(const std::string& user_agent, const std::string& trusted_ca_file, GCancellable* cancellable)
    : session_(soup_session_new_with_options("user-agent", user_agent.c_str(), "timeout", timeout_seconds,
                                             "idle-timeout", timeout_seconds, nullptr)),
      cancellable_(cancellable) {
  if (!trusted_ca_file.empty()) {
    GError* error = nullptr;
    GTlsDatabase* database = g_tls_file_database_new(trusted_ca_file.c_str(), &error);
    if (!database) {
      g_object_unref(session_);
      throw UpdateError("couldn't read the certificate authority " + trusted_ca_file, {take_message(error)});
    }
    soup_session_set_tls_database(session_, database);
    g_object_unref(database);
  }
}

HttpsClient::~HttpsClient() { g_object_unref(session_); }

HttpsResponse HttpsClient::get(std::string url, const char* accept) {
  for (int redirects = 0;; ++redirects) {
    if (!is_https_address(url)) {
      throw UpdateError("refusing to fetch " + url, {"only https addresses are allowed"});
    }
    SoupMessage* message = soup_message_new("GET", url.c_str());
    if (!message) throw UpdateError("refusing to fetch " + url, {"the address is not valid"});
    soup_message_set_flags(message, SOUP_MESSAGE_NO_REDIRECT);
    soup_message_headers_replace(soup_message_get_request_headers(message), "Accept", accept);
    GError* error = nullptr;
    GBytes* body = soup_session_send_and_read(session_, message, cancellable_, &error);
    if (!body) {
      g_object_unref(message);
      throw UpdateError("error sending request for " + url, {take_message(error)});
    }
    HttpsResponse response;
    response.status = soup_message_get_status(message);
    const char* reason = soup_message_get_reason_phrase(message);
    response.reason = reason ? reason : "";
    const char* location = soup_message_headers_get_one(soup_message_get_response_headers(message), "Location");
    bool redirected = SOUP_STATUS_IS_REDIRECTION(response.status) && location;
    std::string next;
    if (redirected) {
      GError* resolve_error = nullptr;
      gchar* resolved = g_uri_resolve_relative(url.c_str(), location, G_URI_FLAGS_NONE, &resolve_error);
      if (!resolved) {
        g_bytes_unref(body);
        g_object_unref(message);
        throw UpdateError("bad redirect from " + url, {take_message(resolve_error)});
      }
      next = resolved;
      g_free(resolved);
    } else {
      gsize size = 0;
      auto* data = static_cast<const std::uint8_t*>(g_bytes_get_data(body, &size));
      response.body.assign(data, data + size);
    }
    g_bytes_unref(body);
    g_object_unref(message);
    if (!redirected) return response;
    if (redirects == redirect_limit) throw UpdateError("too many redirects from " + url);
    url = std::move(next);
  }
}

}  // namespace morvantile::updates
