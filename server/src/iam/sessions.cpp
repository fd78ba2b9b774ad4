#include "iam/sessions.hpp"

#include "iam/secret_token.hpp"
#include "iam/session_cookie.hpp"
#include "store/timestamp.hpp"

namespace morvantile::iam {

namespace {

constexpr std::size_t max_token_length = 256;

}  // namespace

void remove_expired_credentials(store::Tx& tx) {
  const auto now = store::now_text();
  for (const char* table : {"sessions", "sign_in_links", "desktop_codes"}) {
    tx.exec(std::string("DELETE FROM ") + table + " WHERE expires_at < :now", {{"now", now}});
  }
}

std::string create_session(store::Tx& tx, const std::string& account_id, SessionKind kind,
                           const std::string& device_name) {
  auto token = random_token();
  const auto now = store::now();
  remove_expired_credentials(tx);
  tx.exec(
      "INSERT INTO sessions (token_hash, account_id, kind, device_name, created_at, expires_at) "
      "VALUES (:hash, :account_id, :kind, :device, :now, :expires)",
      {{"hash", token_hash(token)},
       {"account_id", account_id},
       {"kind", kind == SessionKind::desktop ? "desktop" : "browser"},
       {"device", device_name.empty() ? store::Value() : store::Value(device_name)},
       {"now", store::format_instant(now)},
       {"expires", store::format_instant(now + session_lifetime)}});
  return token;
}

std::optional<SessionLookup> find_session(store::Tx& tx, const std::string& token) {
  if (!is_token_text(token, 1, max_token_length)) return std::nullopt;
  const auto now = store::now();
  auto row = tx.query_one("SELECT account_id, expires_at FROM sessions WHERE token_hash = :hash AND expires_at > :now",
                          {{"hash", token_hash(token)}, {"now", store::format_instant(now)}});
  if (!row) return std::nullopt;
  const auto expires = store::parse_instant(row->text("expires_at"));
  return SessionLookup{row->text("account_id"),
                       expires && *expires - now < session_lifetime - std::chrono::hours(24)};
}

void renew_session(store::Tx& tx, const std::string& token) {
  tx.exec("UPDATE sessions SET expires_at = :expires WHERE token_hash = :hash AND expires_at > :now",
          {{"hash", token_hash(token)},
           {"now", store::now_text()},
           {"expires", store::format_instant(store::now() + session_lifetime)}});
}

std::optional<std::string> resolve_session(store::Store& store, const std::string& token) {
  auto found = store.read([&](store::Tx& tx) { return find_session(tx, token); });
  if (!found) return std::nullopt;
  if (found->due_for_renewal) store.transaction([&](store::Tx& tx) { renew_session(tx, token); });
  return found->account_id;
}

void end_session(store::Tx& tx, const std::string& token) {
  tx.exec("DELETE FROM sessions WHERE token_hash = :hash", {{"hash", token_hash(token)}});
}

std::optional<CarriedToken> carried_token(const http::Request& request) {
  if (auto authorization = request.header("Authorization")) {
    constexpr std::string_view scheme = "Bearer ";
    if (authorization->size() > scheme.size() &&
        std::equal(scheme.begin(), scheme.end(), authorization->begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return CarriedToken{authorization->substr(scheme.size()), false};
    }
    return std::nullopt;
  }
  if (auto cookie = request.cookie(session_cookie)) return CarriedToken{*cookie, true};
  return std::nullopt;
}

}  // namespace morvantile::iam
