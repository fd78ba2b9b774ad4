// Goals that watch reviews: each rating is one event, counted on the day it
// was given; a tag narrows them to the ratings of cards that carry it.
#include "goals/goal_sources.hpp"

namespace morvantile::flashcards {

namespace {

// The account condition makes another account's tag look like a missing one, both to check_review
// and to review_subject.
std::optional<store::Row> tag_row(store::AccountScope& scope, const std::string& id) {
  return scope.query_one("SELECT id, name, color FROM flashcard_tags WHERE account_id = :account AND id = :id", {{"id", id}});
}

void check_review(store::AccountScope& scope, const goals::GoalSubject& subject, http::JsonBody& body) {
  if (subject.tag_id && !tag_row(scope, *subject.tag_id)) body.fail("tagId", "not_found", "This tag does not exist.");
}

std::vector<goals::GoalEvent> review_events(store::AccountScope& scope, const goals::GoalSubject& subject,
                                            const goals::EventRange& range) {
  // The range names local days and includes both ends, while the query wants instants, so the
  // upper bound is the start of the day after `until`. A range of 1 to 7 March runs up to, but not
  // including, the start of 8 March in the goal's zone.
  store::Params params = {{"from", store::format_instant(range.zone.day_start(range.from))},
                          {"to", store::format_instant(range.zone.day_start(range.until + std::chrono::days(1)))}};
  std::string tag_filter;
  if (subject.tag_id) {
    // The links are read as they stand now, so adding a tag to a card, or removing it, also
    // changes which past reviews count.
    tag_filter = " AND EXISTS (SELECT 1 FROM flashcard_tag_links l WHERE l.card_id = r.card_id AND l.tag_id = :tag)";
    params.emplace_back("tag", *subject.tag_id);
  }
  std::vector<goals::GoalEvent> events;
  // Reads the reviews themselves, because the kept review counts hold no card and so cannot be
  // narrowed to a tag.
  for (const auto& row : scope.query("SELECT r.reviewed_at FROM flashcard_reviews r WHERE r.account_id = :account "
                                     "AND r.reviewed_at >= :from AND r.reviewed_at < :to" + tag_filter +
                                     " ORDER BY r.reviewed_at, r.id",
                                     params))
    events.push_back({range.zone.local_day(*store::parse_instant(row.text("reviewed_at"))), 1.0});
  return events;
}

void review_subject(store::AccountScope& scope, const goals::GoalSubject& subject, nlohmann::json& out) {
  // Without a tag `out` stays as it came. A tag deleted since the goal was made is left out in the
  // same way, not reported as an error.
  if (!subject.tag_id) return;
  if (auto row = tag_row(scope, *subject.tag_id))
    out["tag"] = {{"id", row->text("id")}, {"name", row->text("name")},
                  {"color", row->is_null("color") ? nlohmann::json() : nlohmann::json(row->text("color"))}};
}

}  // namespace

MORVANTILE_GOAL_SOURCE(review_goal_source, {
                                               .name = "review",
                                               .measures = [](store::AccountScope&, const goals::GoalSubject&) {
                                                 // The one measure matches review_events, which gives
                                                 // each event the amount 1.0.
                                                 return std::vector<std::string>{"count"};
                                               },
                                               .check = check_review,
                                               .events = review_events,
                                               .subjects = review_subject,
                                           });

}  // namespace morvantile::flashcards
