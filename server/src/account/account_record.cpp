#include "account/account_record.hpp"

namespace morvantile::account {

std::optional<nlohmann::json> load_account(store::AccountScope& scope, const config::Config& config) {
  auto row = scope.query_one(
      "SELECT id, email, name, timezone, week_start_day, settings, created_at FROM accounts WHERE id = :account");
  if (!row) return std::nullopt;
  const auto email = row->text("email");
  auto permissions = nlohmann::json::array();
  if (config.is_admin_email(email)) permissions.push_back("administer");
  auto settings = nlohmann::json::parse(row->text("settings"), nullptr, false);
  if (!settings.is_object()) settings = nlohmann::json::object();
  return nlohmann::json{
      {"id", row->text("id")},
      {"email", email},
      {"name", row->is_null("name") ? nlohmann::json() : nlohmann::json(row->text("name"))},
      {"timezone", row->is_null("timezone") ? nlohmann::json() : nlohmann::json(row->text("timezone"))},
      {"weekStartDay",
       row->is_null("week_start_day") ? nlohmann::json() : nlohmann::json(row->integer("week_start_day"))},
      {"permissions", permissions},
      {"settings", settings},
      {"createdAt", row->text("created_at")},
  };
}

}  // namespace morvantile::account
