#pragma once
// Reading project and card rows as the routes answer them, and the field
// rules of both.
#include "http/json_body.hpp"
#include "http/problem.hpp"
#include "store/account_scope.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace morvantile::projects {

inline constexpr std::size_t max_project_name_characters = 100;
inline constexpr std::size_t max_column_name_characters = 50;
inline constexpr std::size_t max_columns = 30;
inline constexpr std::size_t max_card_title_characters = 500;
inline constexpr std::size_t max_card_details_bytes = 200000;
inline constexpr std::size_t max_moves_per_batch = 1000;

http::Problem project_not_found();
http::Problem card_not_found();

// A path id in its stored (lower-case) form; a text that is no UUID finds nothing.
std::string path_id(const http::Request& request, const std::string& name);

struct ProjectRow {
  std::string id;
  std::string name;
  std::vector<std::string> statuses;
  std::optional<std::string> archived_at;
};

// The account's project, or `not_found`.
ProjectRow load_project(store::AccountScope& scope, const std::string& project_id);

// `id`, `name`, `statuses`, `archivedAt`, `itemCounts` (live cards per
// column), `createdAt`, `updatedAt`; with `items` (the live cards in column
// order) when asked.
nlohmann::json project_json(store::AccountScope& scope, const std::string& project_id, bool with_items);

inline const char* item_columns =
    "SELECT id, project_id, title, details, status, position, start_at, due_at, archived_at, created_at, updated_at "
    "FROM project_items ";
nlohmann::json item_json(const store::Row& row);
// The account's card (archived or not), or `not_found`.
store::Row load_item(store::AccountScope& scope, const std::string& item_id);

// Position after the last live card of a column.
std::int64_t end_of_column(store::AccountScope& scope, const std::string& project_id, const std::string& status);

// Field readers; each records a field error and answers nothing on bad input.
std::optional<std::string> read_project_name(http::JsonBody& body, http::Presence presence);
// Trimmed, non-empty, unique column names.
std::optional<std::vector<std::string>> read_statuses(http::JsonBody& body);
std::optional<std::string> read_card_title(http::JsonBody& body, http::Presence presence);
std::optional<std::string> read_card_details(http::JsonBody& body);
// An instant (`startAt`, `dueAt`) in stored form: absent answers nothing,
// null answers an empty optional.
std::optional<std::optional<std::string>> read_instant(http::JsonBody& body, const std::string& field);

}  // namespace morvantile::projects
