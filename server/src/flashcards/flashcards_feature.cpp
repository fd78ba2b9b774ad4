// The flashcards area: cards of five answer types, their tags, reviews and
// each card's schedule. Choices, blanks and accepted answers are kept as JSON
// on the card row, which the queue and the card pages read whole. The
// schedule (memory state and due time) lives on the card row too; a card
// never rated in scheduled mode has no `due_at` and counts as new.
#include "app/feature_registry.hpp"
#include "flashcards/flashcard_routes.hpp"

namespace morvantile::flashcards {

namespace {

// Hands over the area's tables and indexes as a single script. The tables stand in dependency
// order: `flashcards` and `flashcard_tags` come before the links and reviews that reference them,
// and `accounts` must already exist when the script runs. Deleting a card cascades to its links
// and reviews, but the cascade does not touch the kept counts (`active_cards`,
// `flashcard_card_counts`), so code that deletes a card has to adjust those itself.
std::vector<store::Migration> flashcards_migrations() {
  // Times are text and the queries compare them as text, as in `due_at <= :now`, so the times
  // written here must share one format that sorts in time order. `stability` and `difficulty` may
  // be null, which move_schedule takes as a card without an earlier memory state. UNIQUE
  // (account_id, attempt_id) on the reviews is the conflict target that the insert in
  // submit_rating names; without it that statement would fail, and nothing would stop one attempt
  // from being stored twice.
  return {store::Migration::script("flashcards", 1, "cards, tags and reviews", R"sql(
CREATE TABLE flashcards (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  front TEXT NOT NULL,
  back TEXT NOT NULL,
  search_text TEXT NOT NULL,
  bool_answer BOOLEAN,
  numeric_answer DOUBLE PRECISION,
  numeric_tolerance DOUBLE PRECISION NOT NULL,
  free_text_answers TEXT NOT NULL,
  fuzzy_match BOOLEAN NOT NULL,
  fuzzy_distance BIGINT NOT NULL,
  choices TEXT NOT NULL,
  blanks TEXT NOT NULL,
  archived_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  algorithm TEXT NOT NULL,
  due_at TEXT,
  stability DOUBLE PRECISION,
  difficulty DOUBLE PRECISION,
  interval_days DOUBLE PRECISION,
  repetitions BIGINT NOT NULL,
  lapses BIGINT NOT NULL,
  last_reviewed_at TEXT,
  times_seen BIGINT NOT NULL,
  times_attempted BIGINT NOT NULL,
  times_correct BIGINT NOT NULL
);
-- The card database pages newest first; the queue and the statistics read
-- active cards by due time.
CREATE INDEX flashcards_created ON flashcards (account_id, created_at, id);
CREATE INDEX flashcards_due ON flashcards (account_id, archived_at, due_at, created_at, id, type);
-- `active_cards` counts the tag's cards that are not archived, kept by every
-- write that changes it, so the statistics never count them card by card.
CREATE TABLE flashcard_tags (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  color TEXT,
  active_cards BIGINT NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL,
  UNIQUE (account_id, name_key)
);
-- A link copies its card's archive state and due time, so a tag's due cards
-- are one index range.
CREATE TABLE flashcard_tag_links (
  card_id TEXT NOT NULL REFERENCES flashcards (id) ON DELETE CASCADE,
  tag_id TEXT NOT NULL REFERENCES flashcard_tags (id) ON DELETE CASCADE,
  position BIGINT NOT NULL,
  archived BOOLEAN NOT NULL DEFAULT FALSE,
  due_at TEXT,
  PRIMARY KEY (card_id, tag_id)
);
CREATE INDEX flashcard_tag_links_tag ON flashcard_tag_links (tag_id, card_id);
CREATE INDEX flashcard_tag_links_due ON flashcard_tag_links (tag_id, archived, due_at);
-- Cards by type and archive state, and reviews by quarter hour (every time
-- zone's midnight falls on one) and mode, kept as they change.
CREATE TABLE flashcard_card_counts (
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  archived BOOLEAN NOT NULL,
  cards BIGINT NOT NULL,
  PRIMARY KEY (account_id, type, archived)
);
CREATE TABLE flashcard_review_counts (
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  slot TEXT NOT NULL,
  mode TEXT NOT NULL,
  reviews BIGINT NOT NULL,
  correct BIGINT NOT NULL,
  PRIMARY KEY (account_id, slot, mode)
);
-- The days of the statistics read the counts from this index alone.
CREATE INDEX flashcard_review_counts_days ON flashcard_review_counts (account_id, slot, mode, reviews, correct);
CREATE TABLE flashcard_review_totals (
  account_id TEXT PRIMARY KEY REFERENCES accounts (id) ON DELETE CASCADE,
  reviews BIGINT NOT NULL
);
CREATE TABLE flashcard_reviews (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  card_id TEXT NOT NULL REFERENCES flashcards (id) ON DELETE CASCADE,
  attempt_id TEXT NOT NULL,
  mode TEXT NOT NULL,
  rating BIGINT NOT NULL,
  correct BOOLEAN NOT NULL,
  duration_ms BIGINT,
  response TEXT NOT NULL,
  reviewed_at TEXT NOT NULL,
  UNIQUE (account_id, attempt_id)
);
-- The export reads reviews in time order; a card's history goes with the card.
CREATE INDEX flashcard_reviews_time ON flashcard_reviews (account_id, reviewed_at);
CREATE INDEX flashcard_reviews_card ON flashcard_reviews (card_id);
)sql")};
}

// The review and statistics calls each build their own AreaRoutes over the same `app`, so a new
// group of routes needs its own function and one more call here.
void install_flashcards(app::AppContext& app) {
  add_card_routes(app);
  add_tag_routes(app);
  add_review_routes(app);
  add_stats_routes(app);
}

}  // namespace

// Both functions named here sit in the anonymous namespace, so other source files cannot call them
// by name and reach them through the pointers in this registration. Without it the area would have
// neither tables nor routes.
MORVANTILE_FEATURE(flashcards_feature,
                   {.area = "flashcards", .rank = 40, .migrations = flashcards_migrations, .install = install_flashcards});

}  // namespace morvantile::flashcards
