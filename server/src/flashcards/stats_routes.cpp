// Study statistics: card counts, what is due and new, and reviews by day over
// the last 30 days, whose days are the account's own (its time zone, UTC when
// it has none). Everything but what is due now comes from the counts that
// writes keep (study_counts), so the answer costs the same for ten cards and
// a hundred thousand; due cards are index ranges.
#include "app/area_routes.hpp"
#include "time/zone_days.hpp"
#include "flashcards/flashcard_routes.hpp"
#include "store/timestamp.hpp"

#include <algorithm>
#include <array>
#include <tuple>

namespace morvantile::flashcards {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

constexpr int days_shown = 30;

// Writes the totals into `stats` and returns the counts by type, which include archived cards, for
// the caller to place.
json card_counts(store::AccountScope& scope, const std::string& now, json& stats) {
  // Starting each type at zero keeps it in the answer even when the account has no row for it.
  json by_type = {{"true_false", 0}, {"multiple_choice", 0}, {"fill_blank", 0}, {"free_text", 0}, {"numeric", 0}};
  std::int64_t total = 0, archived = 0;
  for (const auto& row : scope.query("SELECT type, archived, cards FROM flashcard_card_counts WHERE account_id = :account")) {
    const auto n = row.integer("cards");
    total += n;
    if (row.boolean("archived")) archived += n;
    // Adds instead of assigning because a type can have two rows, one per archive state: 7 active
    // and 2 archived numeric cards give 9.
    by_type[row.text("type")] = by_type.value(row.text("type"), 0) + n;
  }
  stats["cardsTotal"] = total;
  stats["cardsArchived"] = archived;
  // Due and new cards never overlap, since a null `due_at` does not satisfy the comparison.
  stats["dueNow"] = scope.query_one("SELECT COUNT(*) AS n FROM flashcards WHERE account_id = :account "
                                    "AND archived_at IS NULL AND due_at <= :now", {{"now", now}})->integer("n");
  stats["newCards"] = scope.query_one("SELECT COUNT(*) AS n FROM flashcards WHERE account_id = :account "
                                      "AND archived_at IS NULL AND due_at IS NULL")->integer("n");
  return by_type;
}

void review_counts(store::AccountScope& scope, const time::ZoneDays& days, store::Instant now, json& stats) {
  const auto today = days.local_day(now);
  // Today is one of the 30 days, so the first lies 29 days back.
  const auto first = today - std::chrono::days(days_shown - 1);
  // Thirty days need 31 bounds, as each day ends where the next begins. Every bound comes from
  // day_start instead of adding 24 hours, so a day of 23 or 25 hours at a clock change is still
  // cut at local midnight.
  std::array<std::string, days_shown + 1> bounds;
  for (int i = 0; i <= days_shown; ++i) bounds[i] = store::format_instant(days.day_start(first + std::chrono::days(i)));
  // Each day sums the quarter hours from its start to the next day's: one
  // index range a day, which costs less than sorting every quarter hour into days.
  std::string sql;
  store::Params params;
  for (int i = 0; i <= days_shown; ++i) params.emplace_back("b" + std::to_string(i), bounds[i]);
  for (int i = 0; i < days_shown; ++i) {
    if (i) sql += " UNION ALL ";
    // Part i covers the slots from bound i up to, but not including, bound i + 1, so a slot on a
    // midnight belongs to one day. The loop index is the only thing joined into the text; the
    // times go in as parameters.
    sql += "SELECT " + std::to_string(i) + " AS day, mode, SUM(reviews) AS reviews, SUM(correct) AS correct "
           "FROM flashcard_review_counts WHERE account_id = :account AND slot >= :b" + std::to_string(i) +
           " AND slot < :b" + std::to_string(i + 1) + " GROUP BY mode";
  }
  // A day without reviews returns no row, so its zero has to come from here.
  std::array<std::int64_t, days_shown> reviews{}, correct{};
  std::int64_t grind = 0;
  for (const auto& row : scope.query(sql, params)) {
    const auto day = row.integer("day");
    // A day can return one row per mode, so scheduled and grind reviews are added together.
    reviews[day] += row.integer("reviews");
    correct[day] += row.integer("correct");
    if (row.text("mode") == "grind") grind += row.integer("reviews");
  }
  json per_day = json::array();
  std::int64_t total = 0, right = 0, week = 0;
  for (int i = 0; i < days_shown; ++i) {
    per_day.push_back({{"date", time::format_date(first + std::chrono::days(i))}, {"reviews", reviews[i]}, {"correct", correct[i]}});
    total += reviews[i];
    right += correct[i];
    // Indexes 23 to 29 are the last seven days, today included.
    if (i >= days_shown - 7) week += reviews[i];
  }
  stats["reviewsToday"] = reviews[days_shown - 1];
  stats["reviews7d"] = week;
  stats["reviews30d"] = total;
  stats["correct30d"] = right;
  stats["attempts30d"] = total;
  // Without reviews the accuracy is null, which avoids a division by zero and is distinct from 0;
  // 45 correct of 60 gives 0.75.
  stats["accuracy30d"] = total > 0 ? json(static_cast<double>(right) / static_cast<double>(total)) : json();
  stats["grindReviews30d"] = grind;
  stats["perDay"] = std::move(per_day);
}

// Every tag is listed, also one with no due cards. Both numbers come from copies, `active_cards`
// and the links' due times, so they are right as long as each write to a card updates those too.
json tag_counts(store::AccountScope& scope, const std::string& now) {
  std::vector<json> tags;
  for (const auto& row : scope.query(
           "SELECT t.id, t.name, t.name_key, t.active_cards, (SELECT COUNT(*) FROM flashcard_tag_links l "
           "WHERE l.tag_id = t.id AND l.archived = FALSE AND l.due_at <= :now) AS due FROM flashcard_tags t "
           "WHERE t.account_id = :account",
           {{"now", now}}))
    tags.push_back({{"tagId", row.text("id")}, {"name", row.text("name")}, {"key", row.text("name_key")},
                    {"cards", row.integer("active_cards")}, {"due", row.integer("due")}});
  // Most due first, then by name.
  std::sort(tags.begin(), tags.end(), [](const json& a, const json& b) {
    if (a["due"] != b["due"]) return a["due"].get<std::int64_t>() > b["due"].get<std::int64_t>();
    return std::tie(a["key"].get_ref<const std::string&>(), a["tagId"].get_ref<const std::string&>()) <
           std::tie(b["key"].get_ref<const std::string&>(), b["tagId"].get_ref<const std::string&>());
  });
  json out = json::array();
  for (auto& tag : tags) {
    // The key served the sort and is not part of the answer.
    tag.erase("key");
    out.push_back(std::move(tag));
  }
  return out;
}

Response study_stats(Request&, store::AccountScope& scope) {
  // The time is read once, so `dueNow`, the due cards of each tag and the bounds of today all
  // refer to the same instant.
  const auto now = store::now();
  const auto now_text = store::format_instant(now);
  json stats = json::object();
  stats["cardsByType"] = card_counts(scope, now_text, stats);
  auto total = scope.query_one("SELECT reviews FROM flashcard_review_totals WHERE account_id = :account");
  // An account without a totals row reports 0.
  stats["reviewsTotal"] = total ? total->integer("reviews") : 0;
  review_counts(scope, time::ZoneDays::of_account(scope), now, stats);
  stats["tags"] = tag_counts(scope, now_text);
  return Response::json(stats);
}

}  // namespace

void add_stats_routes(app::AppContext& app) {
  app::AreaRoutes routes(app);
  routes.read("GET", "/api/flashcards/stats", study_stats);
}

}  // namespace morvantile::flashcards
