// Study statistics: card counts, what is due and new, and reviews by day over
// the last 30 days, whose days are the account's own (its time zone, UTC when
// it has none). Reviews are counted in the database by day boundaries
// computed here, so no review row leaves it.
#include "app/area_routes.hpp"
#include "calendar/local_days.hpp"
#include "flashcards/flashcard_routes.hpp"
#include "store/timestamp.hpp"

#include <array>

namespace morvantile::flashcards {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

constexpr int days_shown = 30;

std::string account_time_zone(store::AccountScope& scope) {
  auto row = scope.query_one("SELECT timezone FROM accounts WHERE id = :account");
  return row ? row->optional_text("timezone").value_or("") : "";
}

json card_counts(store::AccountScope& scope, const std::string& now, json& stats) {
  json by_type = {{"true_false", 0}, {"multiple_choice", 0}, {"fill_blank", 0}, {"free_text", 0}, {"numeric", 0}};
  std::int64_t total = 0, archived = 0, due = 0, fresh = 0;
  for (const auto& row : scope.query(
           "SELECT type, CASE WHEN archived_at IS NULL THEN 0 ELSE 1 END AS archived, COUNT(*) AS n, "
           "SUM(CASE WHEN archived_at IS NULL AND due_at <= :now THEN 1 ELSE 0 END) AS due, "
           "SUM(CASE WHEN archived_at IS NULL AND due_at IS NULL THEN 1 ELSE 0 END) AS fresh "
           "FROM flashcards WHERE account_id = :account GROUP BY 1, 2",
           {{"now", now}})) {
    const auto n = row.integer("n");
    total += n;
    if (row.integer("archived") == 1) archived += n;
    due += row.integer("due");
    fresh += row.integer("fresh");
    by_type[row.text("type")] = by_type.value(row.text("type"), 0) + n;
  }
  stats["cardsTotal"] = total;
  stats["cardsArchived"] = archived;
  stats["dueNow"] = due;
  stats["newCards"] = fresh;
  return by_type;
}

void review_counts(store::AccountScope& scope, const calendar::LocalDays& days, store::Instant now, json& stats) {
  const auto today = days.day_of(now);
  const auto first = today.plus_days(1 - days_shown);
  std::array<std::string, days_shown + 1> bounds;
  for (int i = 0; i <= days_shown; ++i) bounds[i] = store::format_instant(days.start_of(first.plus_days(i)));
  std::string bucket = "CASE";
  store::Params params = {{"from", bounds[0]}, {"to", bounds[days_shown]}};
  for (int i = 1; i < days_shown; ++i) {
    bucket += " WHEN reviewed_at < :b" + std::to_string(i) + " THEN " + std::to_string(i - 1);
    params.emplace_back("b" + std::to_string(i), bounds[i]);
  }
  bucket += " ELSE " + std::to_string(days_shown - 1) + " END";
  std::array<std::int64_t, days_shown> reviews{}, correct{};
  std::int64_t grind = 0;
  for (const auto& row : scope.query("SELECT " + bucket + " AS day, mode, COUNT(*) AS n, "
                                     "SUM(CASE WHEN correct THEN 1 ELSE 0 END) AS c FROM flashcard_reviews "
                                     "WHERE account_id = :account AND reviewed_at >= :from AND reviewed_at < :to GROUP BY 1, 2",
                                     params)) {
    const auto day = row.integer("day");
    reviews[day] += row.integer("n");
    correct[day] += row.integer("c");
    if (row.text("mode") == "grind") grind += row.integer("n");
  }
  json per_day = json::array();
  std::int64_t total = 0, right = 0, week = 0;
  for (int i = 0; i < days_shown; ++i) {
    per_day.push_back({{"date", first.plus_days(i).iso()}, {"reviews", reviews[i]}, {"correct", correct[i]}});
    total += reviews[i];
    right += correct[i];
    if (i >= days_shown - 7) week += reviews[i];
  }
  stats["reviewsToday"] = reviews[days_shown - 1];
  stats["reviews7d"] = week;
  stats["reviews30d"] = total;
  stats["correct30d"] = right;
  stats["attempts30d"] = total;
  stats["accuracy30d"] = total > 0 ? json(static_cast<double>(right) / static_cast<double>(total)) : json();
  stats["grindReviews30d"] = grind;
  stats["perDay"] = std::move(per_day);
}

json tag_counts(store::AccountScope& scope, const std::string& now) {
  json tags = json::array();
  for (const auto& row : scope.query(
           "SELECT t.id, t.name, t.name_key, COUNT(c.id) AS cards, "
           "COALESCE(SUM(CASE WHEN c.due_at <= :now THEN 1 ELSE 0 END), 0) AS due FROM flashcard_tags t "
           "LEFT JOIN flashcard_tag_links l ON l.tag_id = t.id "
           "LEFT JOIN flashcards c ON c.id = l.card_id AND c.archived_at IS NULL "
           "WHERE t.account_id = :account GROUP BY t.id, t.name, t.name_key ORDER BY 5 DESC, t.name_key, t.id",
           {{"now", now}}))
    tags.push_back({{"tagId", row.text("id")}, {"name", row.text("name")}, {"cards", row.integer("cards")},
                    {"due", row.integer("due")}});
  return tags;
}

Response study_stats(Request&, store::AccountScope& scope) {
  const auto now = store::now();
  const auto now_text = store::format_instant(now);
  json stats = json::object();
  stats["cardsByType"] = card_counts(scope, now_text, stats);
  stats["reviewsTotal"] =
      scope.query_one("SELECT COUNT(*) AS n FROM flashcard_reviews WHERE account_id = :account")->integer("n");
  review_counts(scope, calendar::LocalDays(account_time_zone(scope)), now, stats);
  stats["tags"] = tag_counts(scope, now_text);
  return Response::json(stats);
}

}  // namespace

void add_stats_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/flashcards/stats", study_stats);
}

}  // namespace morvantile::flashcards
