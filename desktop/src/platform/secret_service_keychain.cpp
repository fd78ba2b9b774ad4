#include "platform/secret_service_keychain.h"

#include <libsecret/secret.h>

namespace morvantile::platform {

namespace {

// An upgraded program finds the token an earlier release stored only by these
// names: they must never change.
constexpr const char* schema_name = "app.morvantile.SessionToken";
constexpr const char* service_attribute = "service";
constexpr const char* user_attribute = "username";
constexpr const char* session_user = "session";

const SecretSchema* session_schema() {
  static const SecretSchema schema = {
      schema_name,
      SECRET_SCHEMA_NONE,
      {
          {service_attribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
          {user_attribute, SECRET_SCHEMA_ATTRIBUTE_STRING},
          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
      },
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
  };
  return &schema;
}

[[noreturn]] void fail(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  throw KeychainError(text);
}

}  // namespace

SecretServiceKeychain::SecretServiceKeychain(std::string service, std::string label)
    : service_(std::move(service)), label_(std::move(label)) {}

std::optional<std::string> SecretServiceKeychain::read() {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_sync(session_schema(), nullptr, &error, service_attribute, service_.c_str(),
                                              user_attribute, session_user, nullptr);
  if (error) fail(error);
  if (!secret) return std::nullopt;
  std::string value = secret;
  secret_password_free(secret);
  return value;
}

void SecretServiceKeychain::write(const std::string& secret) {
  GError* error = nullptr;
  bool stored = secret_password_store_sync(session_schema(), SECRET_COLLECTION_DEFAULT, label_.c_str(), secret.c_str(),
                                           nullptr, &error, service_attribute, service_.c_str(), user_attribute,
                                           session_user, nullptr);
  if (!stored) fail(error);
}

void SecretServiceKeychain::erase() {
  GError* error = nullptr;
  secret_password_clear_sync(session_schema(), nullptr, &error, service_attribute, service_.c_str(), user_attribute,
                             session_user, nullptr);
  if (error) fail(error);
}

}  // namespace morvantile::platform
