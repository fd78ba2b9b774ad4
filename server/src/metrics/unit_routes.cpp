// Units: the built-in ones and the account's own, searched by name, code or
// symbol, and new units made by the account.
#include "app/area_routes.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "metrics/metric_records.hpp"
#include "metrics/metric_routes.hpp"
#include "metrics/metric_text.hpp"
#include "text/unicode_text.hpp"
#include "store/like_pattern.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::metrics {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

Response list_units(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  const auto q = text::lower_case(text::trim_white_space(request.query_param("q").value_or("")));
  const auto kind = request.query_param("kind");
  if (kind && !is_unit_kind(*kind)) throw http::Problem::invalid("kind", "Choose a unit kind.");
  std::string sql = std::string("SELECT ") + unit_columns + " FROM units u " +
                    "WHERE (u.account_id = :account OR u.account_id IS NULL)";
  store::Params extra;
  if (!q.empty()) {
    sql +=
        " AND (u.name_key LIKE :pattern ESCAPE '!' OR LOWER(u.code) LIKE :pattern ESCAPE '!' "
        "OR LOWER(u.symbol) LIKE :pattern ESCAPE '!')";
    extra.emplace_back("pattern", store::contains_pattern(q));
  }
  if (kind) {
    sql += " AND u.kind = :kind";
    extra.emplace_back("kind", *kind);
  }
  const std::string collate = scope.engine() == store::Engine::postgresql ? " COLLATE \"C\"" : "";
  sql += page.after_clause({"u.name_key" + collate, "u.id"}, http::SortOrder::ascending) + " ORDER BY u.name_key" +
         collate + ", u.id LIMIT :limit";
  json items = json::array();
  for (const auto& row : scope.query(sql, page.params(extra))) items.push_back(unit_json(row));
  return Response::json(page.answer(std::move(items), [](const json& item) {
    return json::array({text::lower_case(item["name"].get<std::string>()), item["id"]});
  }));
}

Response create_unit(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  std::optional<std::string> code, name, symbol, kind;
  if (auto typed = body.string("code", http::Presence::required)) code = bounded_text(body, "code", *typed, 1, 20);
  if (auto typed = body.string("name", http::Presence::required)) name = bounded_text(body, "name", *typed, 1, 100);
  if (auto typed = body.string("symbol", http::Presence::required))
    symbol = bounded_text(body, "symbol", *typed, 0, 10);
  if (auto typed = body.string("kind", http::Presence::required)) {
    if (is_unit_kind(*typed))
      kind = *typed;
    else
      body.fail("kind", "invalid", "Choose a unit kind.");
  }
  body.finish();
  const auto id = store::new_uuid();
  scope.exec(
      "INSERT INTO units (id, account_id, code, name, name_key, symbol, kind, factor, offset_value, created_at) "
      "VALUES (:id, :account, :code, :name, :key, :symbol, :kind, 1, 0, :now)",
      {{"id", id},
       {"code", *code},
       {"name", *name},
       {"key", text::lower_case(*name)},
       {"symbol", *symbol},
       {"kind", *kind},
       {"now", store::now_text()}});
  return Response::json(unit_json(*find_unit(scope, id)), 201);
}

}  // namespace

void add_unit_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/units", list_units);
  routes.write("POST", "/api/units", create_unit);
}

}  // namespace morvantile::metrics
