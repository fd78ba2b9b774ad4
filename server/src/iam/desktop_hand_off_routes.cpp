#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "iam/iam_routes.hpp"
#include "iam/pkce.hpp"
#include "iam/secret_token.hpp"
#include "iam/session_cookie.hpp"
#include "iam/sessions.hpp"
#include "iam/sign_in_problems.hpp"
#include "store/account_scope.hpp"
#include "store/timestamp.hpp"

namespace morvantile::iam {

namespace {

using http::Request;
using http::Response;

constexpr std::size_t max_device_name = 100;

Response create_code(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  auto challenge = body.string("challenge", http::Presence::required);
  if (challenge && !is_token_text(*challenge, 43, 43)) {
    body.fail("challenge", "invalid", "The challenge must be 43 characters of base64url.");
  }
  body.finish();
  const auto code = random_token();
  const auto expires = store::now() + desktop_code_lifetime;
  scope.exec(
      "INSERT INTO desktop_codes (code_hash, account_id, challenge, created_at, expires_at) "
      "VALUES (:hash, :account, :challenge, :now, :expires)",
      {{"hash", token_hash(code)},
       {"challenge", *challenge},
       {"now", store::now_text()},
       {"expires", store::format_instant(expires)}});
  return Response::json({{"code", code}, {"expiresAt", store::format_instant(expires)}}, 201);
}

Response exchange_code(store::Store& store, Request& request) {
  http::JsonBody body(request);
  auto code = body.string("code", http::Presence::required);
  auto verifier = body.string("codeVerifier", http::Presence::required);
  auto device = body.string("deviceName").value_or("");
  body.finish();
  if (device.size() > max_device_name) device.resize(max_device_name);

  enum class Result { unknown, wrong_verifier, signed_in };
  std::string token;
  const auto result = store.transaction([&](store::Tx& tx) {
    if (!is_token_text(*code, 1, 256)) return Result::unknown;
    const auto hash = token_hash(*code);
    auto row = tx.query_one(
        "SELECT account_id, challenge FROM desktop_codes "
        "WHERE code_hash = :hash AND used_at IS NULL AND expires_at > :now",
        {{"hash", hash}, {"now", store::now_text()}});
    if (!row) return Result::unknown;
    // The code is used up by any attempt, right or wrong, so a stolen code
    // cannot be tried against many verifiers.
    if (tx.exec("UPDATE desktop_codes SET used_at = :now WHERE code_hash = :hash AND used_at IS NULL",
                {{"hash", hash}, {"now", store::now_text()}}) != 1) {
      return Result::unknown;
    }
    if (!verifier_matches(*verifier, row->text("challenge"))) return Result::wrong_verifier;
    token = create_session(tx, row->text("account_id"), SessionKind::desktop, device);
    return Result::signed_in;
  });
  switch (result) {
    case Result::unknown:
      throw invalid_token("This sign-in code has expired or was already used. Start the sign-in again from the app.");
    case Result::wrong_verifier:
      throw invalid_token("This sign-in could not be verified. Start the sign-in again from the app.");
    case Result::signed_in:
      break;
  }
  return Response::json({{"token", token}});
}

}  // namespace

void add_desktop_hand_off_routes(app::AppContext& app) {
  auto& store = app.store;
  app::AreaRoutes(app).write("POST", "/api/iam/desktop/codes", create_code);
  app.router.add("POST", "/api/iam/desktop/token", http::Access::public_route,
                 [&store](Request& r) { return exchange_code(store, r); });
}

}  // namespace morvantile::iam
