// Cards: the card database's paged list with its tag, search and archive
// filters, reading one card whole, create, update (the type never changes),
// archive, restore and delete (which takes the card's reviews along).
#include "app/area_routes.hpp"
#include "flashcards/card_fields.hpp"
#include "flashcards/card_records.hpp"
#include "flashcards/flashcard_routes.hpp"
#include "flashcards/study_counts.hpp"
#include "flashcards/tag_names.hpp"
#include "http/json_body.hpp"
#include "http/paging.hpp"
#include "store/like_pattern.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

namespace morvantile::flashcards {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

// The newline keeps the sides apart: with "cat" and "alog" a search for "catalog" finds nothing.
// list_cards puts its search in lower case too, which makes the match ignore case.
std::string search_text(const CardInput& card) { return text::lower_case(card.front + "\n" + card.back); }

// Choices keep the id of the choice that stood at the same place before, so
// an edit that keeps the list keeps its ids.
json choices_json(const std::vector<Choice>& choices, const json& before) {
  json out = json::array();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // With ids a and b stored and three choices sent, the first two get a and b and the third a
    // new id. The id follows the place and not the text. A new card passes an empty array, so its
    // choices all get new ids.
    const bool kept = before.is_array() && i < before.size() && before[i].contains("id");
    out.push_back({{"id", kept ? before[i]["id"].get<std::string>() : store::new_uuid()},
                   {"text", choices[i].text},
                   {"isCorrect", choices[i].correct},
                   {"position", i}});
  }
  return out;
}

json blanks_json(const std::vector<Blank>& blanks) {
  json out = json::array();
  for (std::size_t i = 0; i < blanks.size(); ++i)
    out.push_back({{"position", i}, {"answer", blanks[i].answer}, {"alternatives", blanks[i].alternatives}});
  return out;
}

// Serves both the INSERT and the UPDATE, so the names here must match the placeholders of both.
// Fields of other card types hold the defaults of CardInput, and the lists are stored as JSON
// text, which card_json parses back.
store::Params card_params(const CardInput& card, const json& choices_before) {
  return {{"type", card.type},
          {"front", card.front},
          {"back", card.back},
          {"search", search_text(card)},
          {"bool_answer", card.bool_answer},
          {"numeric_answer", card.numeric_answer},
          {"tolerance", card.numeric_tolerance},
          {"free_text", json(card.free_text_answers).dump()},
          {"fuzzy_match", card.fuzzy_match},
          {"fuzzy_distance", card.fuzzy_distance},
          {"choices", choices_json(card.choices, choices_before).dump()},
          {"blanks", blanks_json(card.blanks).dump()},
          {"now", store::now_text()}};
}

// Wrong filters are gathered and thrown together before the query runs, so a bad tag id that is
// already among the parameters never reaches the database.
Response list_cards(Request& request, store::AccountScope& scope) {
  const auto page = http::PageRequest::from(request);
  std::string sql = "SELECT c.id, c.type, c.front, c.archived_at, c.created_at FROM flashcards c WHERE c.account_id = :account";
  store::Params extra;
  std::vector<http::FieldError> errors;
  if (auto tag = request.query_param("tagId")) {
    auto id = text::lower_case(*tag);
    if (!store::is_uuid(id)) errors.push_back({"tagId", "invalid", "Expected a tag id."});
    sql += " AND EXISTS (SELECT 1 FROM flashcard_tag_links l WHERE l.card_id = c.id AND l.tag_id = :tag)";
    extra.emplace_back("tag", id);
  }
  const auto q = text::trim_white_space(request.query_param("q").value_or(""));
  if (text::code_points(q) > max_search_length) errors.push_back({"q", "too_long", "At most 200 characters."});
  if (!q.empty()) {
    // The pattern has to escape its wildcards with the same "!" that is named here. A search of
    // white space only is empty after trimming and filters nothing.
    sql += " AND c.search_text LIKE :pattern ESCAPE '!'";
    extra.emplace_back("pattern", store::contains_pattern(text::lower_case(q)));
  }
  const auto archived = request.query_param("includeArchived").value_or("false");
  if (archived != "true" && archived != "false") errors.push_back({"includeArchived", "invalid", "Expected true or false."});
  if (!errors.empty()) throw Problem::invalid(errors);
  if (archived == "false") sql += " AND c.archived_at IS NULL";
  // The page position is compared by the same columns that sort the list, and the key built for
  // page.answer below has them in that order too; change all three together. The id settles the
  // order of cards created at the same time.
  sql += page.after_clause({"c.created_at", "c.id"}, http::SortOrder::descending) +
         " ORDER BY c.created_at DESC, c.id DESC LIMIT :limit";
  auto rows = scope.query(sql, page.params(extra));
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.push_back(row.text("id"));
  auto tags = tags_of_cards(scope, ids);
  json items = json::array();
  for (const auto& row : rows) {
    auto found = tags.find(row.text("id"));
    items.push_back({{"id", row.text("id")},
                     {"type", row.text("type")},
                     {"front", row.text("front")},
                     {"tags", found == tags.end() ? json::array() : found->second},
                     {"archivedAt", row.is_null("archived_at") ? json() : json(row.text("archived_at"))},
                     {"createdAt", row.text("created_at")}});
  }
  auto answer = page.answer(std::move(items), [](const json& item) { return json::array({item["createdAt"], item["id"]}); });
  // The items carry createdAt only for the page key, so it can be removed only after page.answer
  // has run.
  for (auto& item : answer["items"]) item.erase("createdAt");
  return Response::json(answer);
}

Response get_card(Request& request, store::AccountScope& scope) {
  return Response::json(load_card(scope, card_id_of(request.path_param("cardId"))));
}

Response create_card(Request& request, store::AccountScope& scope) {
  http::JsonBody body(request);
  const auto card = read_card(body, std::nullopt);
  const auto id = store::new_uuid();
  auto params = card_params(card, json::array());
  params.emplace_back("id", id);
  params.emplace_back("algorithm", "fsrs-6");
  scope.exec(
      "INSERT INTO flashcards (id, account_id, type, front, back, search_text, bool_answer, numeric_answer, "
      "numeric_tolerance, free_text_answers, fuzzy_match, fuzzy_distance, choices, blanks, created_at, updated_at, "
      "algorithm, repetitions, lapses, times_seen, times_attempted, times_correct) VALUES (:id, :account, :type, :front, "
      ":back, :search, :bool_answer, :numeric_answer, :tolerance, :free_text, :fuzzy_match, :fuzzy_distance, :choices, "
      ":blanks, :now, :now, :algorithm, 0, 0, 0, 0, 0)",
      params);
  // A new card starts unarchived, hence false. Its tag links come after the INSERT because they
  // refer to its row, and load_card comes last so that the answer holds the tags.
  count_card(scope, card.type, false, 1);
  set_card_tags(scope, id, card.tags);
  return Response::json(load_card(scope, id), 201);
}

Response update_card(Request& request, store::AccountScope& scope) {
  const auto id = card_id_of(request.path_param("cardId"));
  // Loaded before the body is read, as it gives the type to hold the request to and the choice ids
  // to keep; an unknown card ends here as not found.
  const auto stored = load_card(scope, id);
  http::JsonBody body(request);
  const auto card = read_card(body, stored["type"].get<std::string>());
  auto params = card_params(card, stored["choices"]);
  params.emplace_back("id", id);
  // The type is not in SET but in WHERE, so the statement can only touch a card that still has the
  // type its answers were checked against. search_text is written along with front and back, or
  // searches would go on matching the old text.
  scope.exec(
      "UPDATE flashcards SET front = :front, back = :back, search_text = :search, bool_answer = :bool_answer, "
      "numeric_answer = :numeric_answer, numeric_tolerance = :tolerance, free_text_answers = :free_text, "
      "fuzzy_match = :fuzzy_match, fuzzy_distance = :fuzzy_distance, choices = :choices, blanks = :blanks, "
      "updated_at = :now WHERE account_id = :account AND id = :id AND type = :type",
      params);
  set_card_tags(scope, id, card.tags);
  return Response::json(load_card(scope, id));
}

Response delete_card(Request& request, store::AccountScope& scope) {
  const auto id = card_id_of(request.path_param("cardId"));
  auto card = scope.query_one("SELECT type, archived_at FROM flashcards WHERE account_id = :account AND id = :id", {{"id", id}});
  if (!card) throw Problem::not_found("This card does not exist.");
  // These two calls must come before the DELETE, which takes away the links and reviews they work
  // from.
  const auto tags = tags_of_card(scope, id);
  uncount_reviews_of(scope, id);
  // Reviews and tag links go with the card (ON DELETE CASCADE).
  scope.exec("DELETE FROM flashcards WHERE account_id = :account AND id = :id", {{"id", id}});
  count_card(scope, card->text("type"), !card->is_null("archived_at"), -1);
  // Tag counts cover unarchived cards only. set_archived has already taken an archived card off
  // them, so deleting it must not subtract again.
  if (card->is_null("archived_at")) count_tag_cards(scope, tags, -1);
  return Response::no_content();
}

// Builds the handler for both directions. The card is already in the wanted state when is_null
// differs from `archived`: archiving an archived card compares false with true and returns.
// Without that return a repeated request would change the counts twice.
app::ScopedHandler set_archived(bool archived) {
  return [archived](Request& request, store::AccountScope& scope) {
    const auto id = card_id_of(request.path_param("cardId"));
    auto card = scope.query_one("SELECT type, archived_at FROM flashcards WHERE account_id = :account AND id = :id", {{"id", id}});
    if (!card) throw Problem::not_found("This card does not exist.");
    // Archiving an archived card keeps the time it was first archived.
    if (card->is_null("archived_at") != archived) return Response::no_content();
    scope.exec(archived ? "UPDATE flashcards SET archived_at = :now, updated_at = :now WHERE account_id = :account AND id = :id"
                        : "UPDATE flashcards SET archived_at = NULL, updated_at = :now WHERE account_id = :account AND id = :id",
               {{"id", id}, {"now", store::now_text()}});
    // Moves the card between two counts: archiving takes 1 from the unarchived cards of its type
    // and adds 1 to the archived ones.
    count_card(scope, card->text("type"), !archived, -1);
    count_card(scope, card->text("type"), archived, 1);
    // Gets only the id, so the new state has to be in the card's row before this call.
    copy_card_state_to_links(scope, id);
    count_tag_cards(scope, tags_of_card(scope, id), archived ? -1 : 1);
    return Response::no_content();
  };
}

}  // namespace

void add_card_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  // GET routes are registered as reads and those that change rows as writes. set_archived runs
  // here, once for each direction, and what it returns is the handler.
  routes.read("GET", "/api/cards", list_cards);
  routes.write("POST", "/api/cards", create_card);
  routes.read("GET", "/api/cards/{cardId}", get_card);
  routes.write("PUT", "/api/cards/{cardId}", update_card);
  routes.write("DELETE", "/api/cards/{cardId}", delete_card);
  routes.write("POST", "/api/cards/{cardId}/archive", set_archived(true));
  routes.write("POST", "/api/cards/{cardId}/restore", set_archived(false));
}

}  // namespace morvantile::flashcards
