// The review queue and ratings. The queue holds the cards due now (the most
// overdue first) and then cards never rated (oldest first), optionally of one
// tag. A rating is graded here, stored once per attempt id (a repeated
// attempt answers what the first one did), and, in scheduled mode, moves the
// card's due time by the memory model; grind mode never moves it.
#include "app/area_routes.hpp"
#include "flashcards/card_records.hpp"
#include "flashcards/flashcard_routes.hpp"
#include "flashcards/fsrs.hpp"
#include "flashcards/study_counts.hpp"
#include "flashcards/verdict.hpp"
#include "http/json_body.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "text/unicode_text.hpp"

#include <cmath>

namespace morvantile::flashcards {

namespace {

using http::Problem;
using http::Request;
using http::Response;
using nlohmann::json;

constexpr int default_queue_size = 20;
// The error texts in queue_limit and read_response spell out 200 and 1000 as words of the message,
// so they have to be changed together with these constants.
constexpr int max_queue_size = 200;
constexpr std::size_t max_response_text = 1000;
constexpr std::size_t max_response_entries = 100;
constexpr double day_ms = 86400000.0;

// A missing limit gives the default, while a malformed one or one out of range is refused, not
// clamped.
int queue_limit(const Request& request) {
  auto text = request.query_param("limit");
  if (!text) return default_queue_size;
  try {
    std::size_t used = 0;
    const int limit = std::stoi(*text, &used);
    // `used` catches trailing characters: "20x" parses as 20 but uses two of three characters, so
    // it is refused. Text that stoi cannot read, or a number too large for an int, throws and ends
    // at the same error below.
    if (used == text->size() && limit >= 1 && limit <= max_queue_size) return limit;
  } catch (const std::exception&) {
  }
  throw Problem::invalid("limit", "Between 1 and 200.");
}

Response review_queue(Request& request, store::AccountScope& scope) {
  const int limit = queue_limit(request);
  std::string tag_filter;
  store::Params params = {{"now", store::now_text()}};
  if (auto tag = request.query_param("tagId")) {
    // Ids are compared as text in the query, so an upper case UUID has to be lowered to match. A
    // well-formed id that no card carries gives an empty queue, not an error.
    auto id = text::lower_case(*tag);
    if (!store::is_uuid(id)) throw Problem::invalid("tagId", "Expected a tag id.");
    tag_filter = " AND EXISTS (SELECT 1 FROM flashcard_tag_links l WHERE l.card_id = c.id AND l.tag_id = :tag)";
    params.emplace_back("tag", id);
  }
  // Both queries share this start. The tag filter refers to the alias `c`, so the two must keep
  // the same name for the table.
  const std::string select = std::string("SELECT ") + card_columns + " FROM flashcards c WHERE c.account_id = :account " +
                             "AND c.archived_at IS NULL" + tag_filter;
  // Works on a copy, so each query gets its own `limit` and the shared parameters never hold two
  // of them.
  auto with_limit = [&](int n) {
    auto p = params;
    p.emplace_back("limit", n);
    return p;
  };
  auto rows = scope.query(select + " AND c.due_at <= :now ORDER BY c.due_at, c.id LIMIT :limit", with_limit(limit));
  // New cards fill the places that due cards leave free: with a limit of 20 and 15 due, at most 5
  // new ones follow. When due cards fill the queue, the second query is not run. A null `due_at`
  // never satisfies `<= :now`, so no card comes from both.
  if (static_cast<int>(rows.size()) < limit) {
    auto fresh = scope.query(select + " AND c.due_at IS NULL ORDER BY c.created_at, c.id LIMIT :limit",
                             with_limit(limit - static_cast<int>(rows.size())));
    rows.insert(rows.end(), fresh.begin(), fresh.end());
  }
  return Response::json(cards_json(scope, rows));
}

// The response member of a rating, checked for its shape.
json read_response(http::JsonBody& body) {
  auto response = body.object("response", http::Presence::required);
  if (!response) return json();
  const auto kind = response->value("kind", json());
  // The conditional yields a temporary, a copy of the member or a null, and the reference keeps it
  // alive to the end of the function. A missing member thus fails the type checks below like a
  // wrong one.
  const auto& value = response->contains("value") ? (*response)["value"] : json();
  // Returns a null value besides recording the error, so that each check below can be one
  // conditional expression.
  auto fail = [&](const std::string& field, const std::string& message) {
    body.fail("response/" + field, "invalid", message);
    return json();
  };
  // A missing member is null, not an array, and fails; an empty list passes. Lengths are counted
  // in code points, so accented letters do not use up the limit faster than plain ones through
  // their bytes.
  auto string_list = [&](const char* member, std::size_t max_length) -> bool {
    const auto& list = response->contains(member) ? (*response)[member] : json();
    if (!list.is_array() || list.size() > max_response_entries) return false;
    for (const auto& item : list)
      if (!item.is_string() || text::code_points(item.get<std::string>()) > max_length) return false;
    return true;
  };
  // On success the whole object is returned, with any members not checked here, and submit_rating
  // stores it in full as the review's `response`.
  if (kind == "bool") return value.is_boolean() ? *response : fail("value", "Expected true or false.");
  if (kind == "choices") return string_list("choiceIds", 36) ? *response : fail("choiceIds", "Expected a list of choice ids.");
  if (kind == "blanks")
    return string_list("values", max_response_text) ? *response
                                                    : fail("values", "Expected a list of texts of at most 1000 characters.");
  if (kind == "text")
    return value.is_string() && text::code_points(value.get<std::string>()) <= max_response_text
               ? *response
               : fail("value", "Expected a text of at most 1000 characters.");
  if (kind == "number")
    return value.is_number() && std::isfinite(value.get<double>()) ? *response : fail("value", "Expected a number.");
  if (kind == "self") return *response;
  return fail("kind", "One of bool, choices, blanks, text, number or self.");
}

// Falls back to the default whenever the setting cannot be used: no account row, unreadable JSON,
// no `flashcards` object, no number, or a number outside 0.7 to 0.99. A stored 0.95 is used, while
// 0.5 gives 0.9 and is not moved to the nearest bound.
double desired_retention(store::AccountScope& scope) {
  auto row = scope.query_one("SELECT settings FROM accounts WHERE id = :account");
  if (!row) return fsrs::default_desired_retention;
  // With exceptions turned off, broken JSON gives a discarded value, which is not an object and so
  // takes the default below.
  const auto settings = json::parse(row->text("settings"), nullptr, false);
  if (!settings.is_object() || !settings.contains("flashcards") || !settings["flashcards"].is_object())
    return fsrs::default_desired_retention;
  const auto chosen = settings["flashcards"].value("desiredRetention", json());
  if (!chosen.is_number()) return fsrs::default_desired_retention;
  const double retention = chosen.get<double>();
  return retention >= fsrs::min_desired_retention && retention <= fsrs::max_desired_retention
             ? retention
             : fsrs::default_desired_retention;
}

json review_json(const store::Row& row) {
  return {{"id", row.text("id")},
          {"cardId", row.text("card_id")},
          {"mode", row.text("mode")},
          {"rating", row.integer("rating")},
          {"correct", row.boolean("correct")},
          {"durationMs", row.is_null("duration_ms") ? json() : json(row.integer("duration_ms"))},
          {"reviewedAt", row.text("reviewed_at")}};
}

// The stored answer of an attempt, or nothing when the attempt is new.
std::optional<Response> earlier_attempt(store::AccountScope& scope, const std::string& attempt, const std::string& card) {
  // Looks the attempt up without the card, so that an id already used for another card is found
  // and refused as a conflict instead of passing for a new attempt.
  auto row = scope.query_one(
      "SELECT id, card_id, mode, rating, correct, duration_ms, reviewed_at FROM flashcard_reviews "
      "WHERE account_id = :account AND attempt_id = :attempt",
      {{"attempt", attempt}});
  if (!row) return std::nullopt;
  if (row->text("card_id") != card)
    throw Problem::conflict("This attempt id was already used for another card.").with_error(
        {"attemptId", "conflict", "This attempt id was already used for another card."});
  return Response::json({{"correct", row->boolean("correct")}, {"review", review_json(*row)}});
}

// Needs an existing card, since the row is used without a check, and must run once per stored
// review: every call adds a repetition and moves the due time on from the last state.
void move_schedule(store::AccountScope& scope, const std::string& card_id, int rating, store::Instant now) {
  auto row = scope.query_one(
      "SELECT stability, difficulty, last_reviewed_at FROM flashcards WHERE account_id = :account AND id = :id",
      {{"id", card_id}});
  std::optional<fsrs::MemoryState> previous;
  double elapsed_days = 0;
  // Both values are needed to continue from an earlier state; otherwise `previous` stays empty and
  // next_state uses the first-rating formulas. If the last review time cannot be read,
  // `elapsed_days` stays 0 and the rating counts as a same-day review.
  if (!row->is_null("stability") && !row->is_null("difficulty")) {
    previous = fsrs::MemoryState{row->real("stability"), row->real("difficulty")};
    if (auto last = store::parse_instant(row->optional_text("last_reviewed_at").value_or("")))
      elapsed_days = static_cast<double>((now - *last).count()) / day_ms;
  }
  const auto& w = fsrs::default_parameters;
  const auto next = fsrs::next_state(w, previous, elapsed_days, rating);
  const double interval = fsrs::interval_days(w, desired_retention(scope), next.stability);
  // Fractional days become whole milliseconds: 2.3065 days is 199,281,600 ms, or 2 days, 7 hours,
  // 21 minutes and 21.6 seconds. The cap in interval_days keeps the product far inside a long
  // long.
  const auto due = now + std::chrono::milliseconds(static_cast<long long>(std::llround(interval * day_ms)));
  // A lapse is an Again on a card that already had a memory state, so a first rating of 1 adds a
  // repetition but no lapse.
  scope.exec(
      "UPDATE flashcards SET algorithm = :algorithm, stability = :stability, difficulty = :difficulty, "
      "interval_days = :interval, due_at = :due, last_reviewed_at = :now, repetitions = repetitions + 1, "
      "lapses = lapses + :lapse WHERE account_id = :account AND id = :id",
      {{"id", card_id},
       {"algorithm", fsrs::algorithm_name},
       {"stability", next.stability},
       {"difficulty", next.difficulty},
       {"interval", interval},
       {"due", store::format_instant(due)},
       {"now", store::format_instant(now)},
       {"lapse", previous && rating == 1 ? 1 : 0}});
  // tag_counts reads due times from the links and not from the card, so they must follow every
  // move of `due_at`. This comes after the update so that the new due time is there to copy.
  copy_card_state_to_links(scope, card_id);
}

Response submit_rating(Request& request, store::AccountScope& scope) {
  const auto card_id = card_id_of(request.path_param("cardId"));
  // Another account's card, or none, is not found whatever the body says.
  const auto card = load_card(scope, card_id);
  http::JsonBody body(request);
  const auto mode = body.string("mode", http::Presence::required);
  if (mode && *mode != "scheduled" && *mode != "grind") body.fail("mode", "invalid", "Either scheduled or grind.");
  const auto rating = body.integer("rating", http::Presence::required);
  if (rating && (*rating < 1 || *rating > 4)) body.fail("rating", "out_of_range", "Between 1 and 4.");
  const auto response = read_response(body);
  const auto duration = body.integer("durationMs");
  if (duration && *duration < 0) body.fail("durationMs", "out_of_range", "At least 0.");
  auto attempt = body.string("attemptId", http::Presence::required);
  if (attempt) {
    *attempt = text::lower_case(*attempt);
    if (!store::is_uuid(*attempt)) body.fail("attemptId", "invalid", "Expected a UUID.");
  }
  // Errors from all the checks above are gathered before this call. The code below dereferences
  // `mode`, `rating` and `attempt`, so it relies on finish() not returning when one of them
  // failed.
  body.finish();

  // A repeated attempt leaves here before anything is written, so it changes neither the counters
  // nor the schedule.
  if (auto earlier = earlier_attempt(scope, *attempt, card_id)) return std::move(*earlier);

  const auto verdict = verdict_of(card, response);
  // A self-graded answer counts as known unless the rating says "Again".
  const bool correct = verdict == Verdict::self_graded ? *rating >= 2 : verdict == Verdict::correct;
  // One instant serves the stored review, the review counts and the schedule, so the three cannot
  // fall on different sides of a quarter hour or midnight.
  const auto now = store::now();
  const auto review_id = store::new_uuid();
  // A concurrent submission of the same attempt inserts nothing and answers
  // what that one stored.
  const auto inserted = scope.exec(
      "INSERT INTO flashcard_reviews (id, account_id, card_id, attempt_id, mode, rating, correct, duration_ms, response, "
      "reviewed_at) VALUES (:id, :account, :card, :attempt, :mode, :rating, :correct, :duration, :response, :now) "
      "ON CONFLICT (account_id, attempt_id) DO NOTHING",
      {{"id", review_id},
       {"card", card_id},
       {"attempt", *attempt},
       {"mode", *mode},
       {"rating", *rating},
       {"correct", correct},
       {"duration", duration},
       {"response", response.dump()},
       {"now", store::format_instant(now)}});
  // Returning here also keeps the losing submission from adding to the counters below, which the
  // winning one has already accounted for.
  if (inserted != 1) return std::move(*earlier_attempt(scope, *attempt, card_id));

  // This update also locks the card's row, so two ratings of one card at once
  // take turns on PostgreSQL and the second schedules from the first's state.
  scope.exec(
      "UPDATE flashcards SET times_seen = times_seen + 1, times_attempted = times_attempted + :attempted, "
      "times_correct = times_correct + :correct WHERE account_id = :account AND id = :id",
      {{"id", card_id}, {"attempted", verdict == Verdict::self_graded ? 0 : 1}, {"correct", correct ? 1 : 0}});
  // Reached after exactly one row was inserted, which keeps the counts in step with the stored
  // reviews.
  count_review(scope, now, *mode, correct, 1);
  if (*mode == "scheduled") move_schedule(scope, card_id, static_cast<int>(*rating), now);
  // Reading the row back gives a first submission and its repeats the same answer, built by the
  // same code.
  return std::move(*earlier_attempt(scope, *attempt, card_id));
}

}  // namespace

void add_review_routes(app::AppContext& app) {
  // The handlers find their account through the scope that AreaRoutes passes in, and `{cardId}`
  // must match the name submit_rating asks path_param for.
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/review/queue", review_queue);
  routes.write("POST", "/api/cards/{cardId}/reviews", submit_rating);
}

}  // namespace morvantile::flashcards
