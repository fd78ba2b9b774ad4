// The account area: the signed-in account's profile, preferences and
// settings object, and deleting the account with everything in it.
#include <algorithm>

#include "account/account_cleanup.hpp"
#include "account/account_record.hpp"
#include "account/time_zone_names.hpp"
#include "app/area_routes.hpp"
#include "app/feature_registry.hpp"
#include "http/json_body.hpp"
#include "iam/email_address.hpp"
#include "iam/session_cookie.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::account {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

constexpr std::size_t max_name_characters = 80;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

json current_account(store::AccountScope& scope, const config::Config& config) {
  auto account = load_account(scope, config);
  if (!account) throw http::Problem::unauthorized();
  return *account;
}

Response update_account(const config::Config& config, Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  std::vector<std::string> assignments;
  store::Params params;

  if (body.has("name")) {
    auto name = body.string("name");
    if (body.ok()) {
      const auto value = trimmed(name.value_or(""));
      if (text::code_points(value) > max_name_characters) {
        body.fail("name", "too_long", "Use at most 80 characters.");
      } else {
        assignments.push_back("name = :name");
        params.emplace_back("name", value.empty() ? store::Value() : store::Value(value));
      }
    }
  }
  if (body.has("timezone")) {
    auto timezone = body.string("timezone");
    if (timezone && !TimeZoneNames::system().known(*timezone)) {
      body.fail("timezone", "invalid", "Choose a known time zone.");
    } else if (body.ok()) {
      assignments.push_back("timezone = :timezone");
      params.emplace_back("timezone", timezone);
    }
  }
  if (body.has("weekStartDay")) {
    auto day = body.integer("weekStartDay");
    if (day && (*day < 1 || *day > 7)) {
      body.fail("weekStartDay", "invalid", "The first day of the week is a number from 1 (Monday) to 7 (Sunday).");
    } else if (body.ok()) {
      assignments.push_back("week_start_day = :day");
      params.emplace_back("day", day);
    }
  }
  if (body.has("settings")) {
    auto settings = body.object("settings", http::Presence::required);
    if (settings) {
      assignments.push_back("settings = :settings");
      params.emplace_back("settings", settings->dump());
    }
  }
  body.finish();

  if (!assignments.empty()) {
    std::string sql = "UPDATE accounts SET ";
    for (std::size_t i = 0; i < assignments.size(); ++i) sql += (i ? ", " : "") + assignments[i];
    scope.exec(sql + " WHERE id = :account", params);
  }
  return Response::json(current_account(scope, config));
}

Response delete_account(store::Store& store, Request& request) {
  http::JsonBody body(request);
  auto typed = body.string("confirmEmail");
  body.finish();
  const auto& account_id = request.account();
  store.transaction([&](store::Tx& tx) {
    store::AccountScope scope(tx, account_id);
    auto row = scope.query_one("SELECT email FROM accounts WHERE id = :account");
    if (!row) throw http::Problem::unauthorized();
    // Stored addresses are already trimmed and lower-cased.
    if (!typed || iam::normalize_email(*typed) != row->text("email")) {
      throw http::Problem::invalid("email", "Type your account email to confirm");
    }
    scope.exec("DELETE FROM accounts WHERE id = :account");
  });
  run_account_cleanups(account_id);
  return Response::no_content().clear_cookie(iam::session_cookie);
}

void install_account(app::AppContext& app) {
  auto& store = app.store;
  const auto& config = app.config;
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/account", [&config](Request&, store::AccountScope& scope) {
    return Response::json({{"account", current_account(scope, config)}});
  });
  routes.write("PATCH", "/api/account",
               [&config](Request& r, store::AccountScope& scope) { return update_account(config, r, scope); });
  // The cleanups of other areas run after the deletion has committed.
  app.router.add("DELETE", "/api/account", http::Access::signed_in,
                 [&store](Request& r) { return delete_account(store, r); });
}

}  // namespace

MORVANTILE_FEATURE(account_feature, {.area = "account",
                                     .rank = 20,
                                     .migrations = [] { return std::vector<store::Migration>{}; },
                                     .install = install_account});

}  // namespace morvantile::account
