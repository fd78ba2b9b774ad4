#include "account/account_record.hpp"
#include "account/time_zone_names.hpp"
#include "app/log.hpp"
#include "http/json_body.hpp"
#include "iam/email_address.hpp"
#include "iam/iam_routes.hpp"
#include "iam/rate_limiter.hpp"
#include "iam/request_origin.hpp"
#include "iam/secret_token.hpp"
#include "iam/session_cookie.hpp"
#include "iam/sessions.hpp"
#include "iam/sign_in_problems.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::iam {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

// Links asked for one address per window; the limit per client address is a setting.
constexpr int links_per_address = 5;
constexpr std::chrono::seconds rate_window{15 * 60};

http::CookieOptions cookie_lasting(std::chrono::seconds lifetime) {
  http::CookieOptions options;
  options.max_age_seconds = lifetime.count();
  return options;
}

Response rate_limited(const Request& request, std::chrono::seconds wait) {
  auto problem = http::Problem::rate_limited("Too many sign-in links were asked for. Try again in a few minutes.");
  return Response::bytes("application/problem+json", problem.body(request.trace_id).dump(), 429)
      .header("Retry-After", std::to_string(wait.count()));
}

mail::MailMessage sign_in_mail(const std::string& email, const std::string& link) {
  return {.from = {},
          .to = email,
          .subject = "Your sign-in link for Morvantile",
          .text = "Sign in to Morvantile with this link:\n\n" + link +
                  "\n\nIt expires in 15 minutes and works once.\n\n"
                  "If you did not ask for it, you can ignore this email: nobody can sign in without the link.\n"};
}

// Creates the account on first use; answers its id.
std::string account_for_email(store::Tx& tx, const std::string& email, const std::optional<std::string>& timezone,
                              std::optional<std::int64_t> week_start_day) {
  tx.exec(
      "INSERT INTO accounts (id, email, timezone, week_start_day, settings, created_at) "
      "VALUES (:id, :email, :timezone, :day, '{}', :now) ON CONFLICT (email) DO NOTHING",
      {{"id", store::new_uuid()},
       {"email", email},
       {"timezone", timezone},
       {"day", week_start_day},
       {"now", store::now_text()}});
  return tx.query_one("SELECT id FROM accounts WHERE email = :email", {{"email", email}})->text("id");
}

class SignInRoutes {
 public:
  SignInRoutes(app::AppContext& app, std::shared_ptr<mail::Mailer> mailer)
      : store_(app.store), config_(app.config), mailer_(std::move(mailer)) {}

  // The router has already resolved the session (public routes too).
  Response me(Request& request) {
    if (!request.account_id) return Response::json(nullptr);
    auto account = store_.read([&](store::Tx& tx) {
      store::AccountScope scope(tx, *request.account_id);
      return account::load_account(scope, config_);
    });
    return Response::json(account ? *account : json());
  }

  Response send_magic_link(Request& request) {
    check_request_origin(request, config_.public_origin, false);
    http::JsonBody body(request);
    auto email_text = body.string("email", http::Presence::required);
    auto timezone = body.has("timezone") && body.json()["timezone"].is_string()
                        ? std::optional<std::string>(body.json()["timezone"].get<std::string>())
                        : std::nullopt;
    auto day = body.has("weekStartDay") && body.json()["weekStartDay"].is_number_integer()
                   ? std::optional<std::int64_t>(body.json()["weekStartDay"].get<std::int64_t>())
                   : std::nullopt;
    std::optional<std::string> email;
    if (email_text) {
      email = normalize_email(*email_text);
      if (!email) body.fail("email", "invalid", "Enter a valid email address");
    }
    body.finish();
    // The device's zone and first day only seed a new account; values this
    // server does not know are left out rather than refusing the sign-in.
    if (timezone && !account::TimeZoneNames::system().known(*timezone)) timezone.reset();
    if (day && (*day < 1 || *day > 7)) day.reset();

    if (auto wait = hit_rate_limits(store_, {{"magic-link:address:" + token_hash(*email), links_per_address, rate_window},
                                             {"magic-link:client:" + request.client_address, config_.sign_in_links_per_client, rate_window}})) {
      return rate_limited(request, *wait);
    }

    // The browser mark is reused while it lasts, so links asked for several
    // addresses in one browser all open there without a question.
    auto browser = request.cookie(browser_cookie);
    if (!browser || !is_token_text(*browser, 43, 43)) browser = random_token();

    const auto token = random_token();
    store_.transaction([&](store::Tx& tx) {
      const auto account_id = account_for_email(tx, *email, timezone, day);
      const auto now = store::now();
      tx.exec(
          "INSERT INTO sign_in_links (token_hash, account_id, browser_hash, created_at, expires_at) "
          "VALUES (:hash, :account_id, :browser, :now, :expires)",
          {{"hash", token_hash(token)},
           {"account_id", account_id},
           {"browser", token_hash(*browser)},
           {"now", store::format_instant(now)},
           {"expires", store::format_instant(now + sign_in_link_lifetime)}});
    });

    const auto link = config_.public_origin + "/iam/verify?token=" + token;
    try {
      mailer_->send(sign_in_mail(*email, link));
    } catch (const std::exception& error) {
      app::log_error(std::string("sign-in mail not sent: ") + error.what());
      throw http::Problem::unavailable("The sign-in email could not be sent. Try again in a moment.");
    }
    // The local outbox serves one person on their own machine: the link is
    // shown so they can sign in without opening the .eml file. The link is a
    // credential, so it is never logged when mail goes out by SMTP.
    if (mailer_->is_local()) app::log_info("Sign-in link for " + *email + ": " + link);

    return Response::no_content().set_cookie(browser_cookie, *browser,
                                             cookie_lasting(browser_cookie_lifetime));
  }

  Response verify(Request& request) {
    check_request_origin(request, config_.public_origin, false);
    http::JsonBody body(request);
    auto token = body.string("token", http::Presence::required);
    auto confirm = body.boolean("confirm").value_or(false);
    body.finish();
    const auto browser = request.cookie(browser_cookie);

    struct Outcome {
      std::optional<json> account;
      std::string session_token;
      std::optional<std::string> confirm_email;
    };
    auto outcome = store_.transaction([&](store::Tx& tx) -> Outcome {
      const auto hash = token_hash(*token);
      auto link = tx.query_one(
          "SELECT l.account_id, l.browser_hash, a.email FROM sign_in_links l JOIN accounts a ON a.id = l.account_id "
          "WHERE l.token_hash = :hash AND l.used_at IS NULL AND l.expires_at > :now",
          {{"hash", hash}, {"now", store::now_text()}});
      if (!link) throw invalid_token("This link has expired or was already used.");
      const bool same_browser = browser && !link->is_null("browser_hash") &&
                                link->text("browser_hash") == token_hash(*browser);
      if (!same_browser && !confirm) return {std::nullopt, {}, link->text("email")};
      // Only one request can use the link, even when two arrive at once.
      if (tx.exec("UPDATE sign_in_links SET used_at = :now WHERE token_hash = :hash AND used_at IS NULL",
                  {{"hash", hash}, {"now", store::now_text()}}) != 1) {
        throw invalid_token("This link has expired or was already used.");
      }
      const auto account_id = link->text("account_id");
      auto session = create_session(tx, account_id, SessionKind::browser);
      store::AccountScope scope(tx, account_id);
      return {account::load_account(scope, config_), std::move(session), std::nullopt};
    });
    if (outcome.confirm_email) throw confirmation_required(*outcome.confirm_email);
    return Response::json(*outcome.account)
        .set_cookie(session_cookie, outcome.session_token, cookie_lasting(session_cookie_lifetime));
  }

  Response sign_out(Request& request) {
    auto carried = carried_token(request);
    if (carried && carried->from_cookie) check_request_origin(request, config_.public_origin, false);
    if (carried && is_token_text(carried->token, 1, 256)) {
      store_.transaction([&](store::Tx& tx) { end_session(tx, carried->token); });
    }
    return Response::no_content().clear_cookie(session_cookie);
  }

 private:
  store::Store& store_;
  const config::Config& config_;
  std::shared_ptr<mail::Mailer> mailer_;
};

}  // namespace

void add_sign_in_routes(app::AppContext& app, std::shared_ptr<mail::Mailer> mailer) {
  auto routes = std::make_shared<SignInRoutes>(app, std::move(mailer));
  using http::Access;
  app.router.add("GET", "/api/iam/me", Access::public_route, [routes](Request& r) { return routes->me(r); });
  app.router.add("POST", "/api/iam/magic-link", Access::public_route,
                 [routes](Request& r) { return routes->send_magic_link(r); });
  app.router.add("POST", "/api/iam/verify", Access::public_route, [routes](Request& r) { return routes->verify(r); });
  app.router.add("POST", "/api/iam/sign-out", Access::public_route,
                 [routes](Request& r) { return routes->sign_out(r); });
}

}  // namespace morvantile::iam
