#pragma once
// Keyset paging shared by every list: `limit` (1..100, default 50) and an
// opaque `cursor` in; `items` and `nextCursor` out. The cursor is the sort key
// of the last item of the previous page, as base64url of a JSON array.
//
//   auto page = PageRequest::from(request);          // field errors on limit/cursor
//   rows = scope.query("SELECT ... WHERE account_id = :account"
//                      + page.after_clause({"created_at", "id"}, SortOrder::descending)
//                      + " ORDER BY created_at DESC, id DESC LIMIT :limit", page.params());
//   return Response::json(page.answer(items_json, [](auto& item) {
//       return nlohmann::json::array({item["createdAt"], item["id"]}); }));
#include "http/request.hpp"
#include "store/value.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::http {

enum class SortOrder { ascending, descending };

inline constexpr int default_page_limit = 50;
inline constexpr int max_page_limit = 100;

std::string encode_cursor(const nlohmann::json& sort_key);
// Throws Problem::invalid on field `cursor` when malformed.
nlohmann::json decode_cursor(std::string_view cursor);

class PageRequest {
 public:
  int limit = default_page_limit;
  std::optional<nlohmann::json> after;  // decoded sort key (a JSON array)

  // Reads `limit` and `cursor` from the query; throws Problem::invalid.
  static PageRequest from(const Request& request);

  // " AND (c1, c2) < (:after_0, :after_1)" (">" when ascending), or "" on the
  // first page. Throws Problem::invalid on `cursor` when the cursor has another
  // number of keys than columns.
  std::string after_clause(const std::vector<std::string>& columns, SortOrder order) const;
  // `:limit` (one more than asked, to learn whether a next page exists) and
  // the `:after_N` values.
  store::Params params(store::Params extra = {}) const;

  // {"items": first `limit` items, "nextCursor": key of the last one or null}.
  // `items` holds what the query returned (up to limit + 1).
  nlohmann::json answer(nlohmann::json items,
                        const std::function<nlohmann::json(const nlohmann::json&)>& sort_key) const;
};

}  // namespace morvantile::http
