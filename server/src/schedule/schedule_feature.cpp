// The schedule area: schedules with their rules, per-occurrence states
// (done, skipped, moved) keyed by the date the rule gave, and the calendar
// feed's secret address. A change from a date on ends a schedule and goes on
// in a new one that names it in `split_from`.
#include "app/feature_registry.hpp"
#include "schedule/schedule_routes.hpp"

namespace morvantile::schedule {

namespace {

std::vector<store::Migration> schedule_migrations() {
  return {store::Migration::script("schedule", 1, "schedules, occurrence states, calendar feeds", R"sql(
CREATE TABLE schedules (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  kind TEXT NOT NULL,
  metric_id TEXT,
  project_id TEXT,
  plan_id TEXT,
  tag_id TEXT,
  note_folder_id TEXT,
  recipe_id TEXT,
  meal_id TEXT,
  servings DOUBLE PRECISION,
  freq TEXT NOT NULL,
  repeat_interval BIGINT NOT NULL,
  by_weekday TEXT NOT NULL,
  by_monthday TEXT NOT NULL,
  time_of_day TEXT,
  starts_on TEXT NOT NULL,
  ends_on TEXT,
  split_from TEXT REFERENCES schedules (id) ON DELETE SET NULL,
  archived_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX schedules_by_name ON schedules (account_id, name_key, id);
CREATE INDEX schedules_split_from ON schedules (split_from);
CREATE TABLE schedule_occurrences (
  schedule_id TEXT NOT NULL REFERENCES schedules (id) ON DELETE CASCADE,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  original_date TEXT NOT NULL,
  done_at TEXT,
  skipped_at TEXT,
  moved_date TEXT,
  moved_time TEXT,
  PRIMARY KEY (schedule_id, original_date)
);
CREATE INDEX schedule_occurrences_by_date ON schedule_occurrences (account_id, original_date);
CREATE INDEX schedule_occurrences_by_move ON schedule_occurrences (account_id, moved_date);
CREATE TABLE schedule_feeds (
  account_id TEXT PRIMARY KEY REFERENCES accounts (id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  created_at TEXT NOT NULL
);
)sql")};
}

void install_schedule(app::AppContext& app) {
  add_calendar_feed_routes(app);
  add_occurrence_routes(app);
  add_schedule_routes(app);
}

}  // namespace

MORVANTILE_FEATURE(schedule_feature,
                   {.area = "schedule", .rank = 40, .migrations = schedule_migrations, .install = install_schedule});

}  // namespace morvantile::schedule
