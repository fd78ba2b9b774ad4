/*
 * Turns rows of the flashcards table into the JSON that the API answers. cards_json takes rows
 * selected with card_columns, fetches the tags of their cards in one query and joins the two by
 * id; load_card sends its single row down the same path. An id from a request path goes through
 * card_id_of first, so the queries compare it in lower case.
 */
#include "flashcards/card_records.hpp"

#include "http/problem.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::flashcards {

namespace {

using nlohmann::json;

// Text that does not parse, an empty one included, becomes an empty array instead of an exception,
// so one damaged row does not stop a whole list.
json parsed(const std::string& text) {
  auto value = json::parse(text, nullptr, false);
  return value.is_discarded() ? json::array() : value;
}

json or_null(const std::optional<std::string>& text) { return text ? json(*text) : json(); }

json card_json(const store::Row& row, json tags) {
  json card = {
      {"id", row.text("id")},
      {"type", row.text("type")},
      {"front", row.text("front")},
      {"back", row.text("back")},
      {"boolAnswer", row.is_null("bool_answer") ? json() : json(row.boolean("bool_answer"))},
      {"numericAnswer", row.is_null("numeric_answer") ? json() : json(row.real("numeric_answer"))},
      {"numericTolerance", row.real("numeric_tolerance")},
      {"freeTextAnswers", parsed(row.text("free_text_answers"))},
      {"fuzzyMatch", row.boolean("fuzzy_match")},
      {"fuzzyDistance", row.integer("fuzzy_distance")},
      {"choices", parsed(row.text("choices"))},
      {"blanks", parsed(row.text("blanks"))},
      {"tags", std::move(tags)},
      {"archivedAt", or_null(row.optional_text("archived_at"))},
      {"createdAt", row.text("created_at")},
      {"updatedAt", row.text("updated_at")},
  };
  return card;
}

}  // namespace

const char* const card_columns =
    "c.id, c.type, c.front, c.back, c.bool_answer, c.numeric_answer, c.numeric_tolerance, c.free_text_answers, "
    "c.fuzzy_match, c.fuzzy_distance, c.choices, c.blanks, c.archived_at, c.created_at, c.updated_at";

std::map<std::string, json> tags_of_cards(store::AccountScope& scope, const std::vector<std::string>& ids) {
  std::map<std::string, json> tags;
  // Without ids the statement below would contain an empty IN ().
  if (ids.empty()) return tags;
  std::string list;
  store::Params params;
  // Two ids give ":c0, :c1" with the values bound as c0 and c1, so no id is pasted into the SQL.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    list += (i ? ", :c" : ":c") + std::to_string(i);
    params.emplace_back("c" + std::to_string(i), ids[i]);
  }
  for (const auto& row : scope.query(
           "SELECT l.card_id, t.id, t.name, t.color FROM flashcard_tag_links l JOIN flashcard_tags t ON t.id = l.tag_id "
           "WHERE t.account_id = :account AND l.card_id IN (" + list + ") ORDER BY l.card_id, l.position",
           params)) {
    // A card without tags gets no entry, so callers must take a missing key as an empty list.
    auto& of_card = tags[row.text("card_id")];
    if (of_card.is_null()) of_card = json::array();
    of_card.push_back({{"id", row.text("id")}, {"name", row.text("name")}, {"color", or_null(row.optional_text("color"))}});
  }
  return tags;
}

std::vector<json> cards_json(store::AccountScope& scope, const store::Rows& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.text("id"));
  auto tags = tags_of_cards(scope, ids);
  std::vector<json> cards;
  for (const auto& row : rows) {
    // The tags are moved out of the map, so a card may occur in only one of the rows.
    auto found = tags.find(row.text("id"));
    cards.push_back(card_json(row, found == tags.end() ? json::array() : std::move(found->second)));
  }
  return cards;
}

std::string card_id_of(const std::string& path_value) {
  auto id = text::lower_case(path_value);
  if (!store::is_uuid(id)) throw http::Problem::not_found("This card does not exist.");
  return id;
}

// A card of another account gives the same not-found error as one that does not exist.
json load_card(store::AccountScope& scope, const std::string& id) {
  auto rows = scope.query(std::string("SELECT ") + card_columns + " FROM flashcards c WHERE c.account_id = :account AND c.id = :id",
                          {{"id", id}});
  if (rows.empty()) throw http::Problem::not_found("This card does not exist.");
  return cards_json(scope, rows).front();
}

}  // namespace morvantile::flashcards
