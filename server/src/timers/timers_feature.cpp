// The timers area: saved timer presets. A running timer lives in the page;
// presets only say how to start one and what its time is tracked against.
// Presets list in the order they were made (`position`); a preset's project
// link goes when the project (or card) is deleted.
#include "app/feature_registry.hpp"
#include "exports/export_registry.hpp"
#include "timers/timer_preset_routes.hpp"

namespace morvantile::timers {

namespace {

std::vector<store::Migration> timers_migrations() {
  return {store::Migration::script("timers", 1, "timer presets", R"sql(
CREATE TABLE timer_presets (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  countdown_seconds BIGINT,
  focus_seconds BIGINT,
  short_break_seconds BIGINT,
  long_break_seconds BIGINT,
  rounds BIGINT,
  project_id TEXT REFERENCES projects (id) ON DELETE SET NULL,
  project_item_id TEXT REFERENCES project_items (id) ON DELETE SET NULL,
  position BIGINT NOT NULL,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX timer_presets_order ON timer_presets (account_id, position, id);
)sql")};
}

}  // namespace

MORVANTILE_FEATURE(timers_feature,
                   {.area = "timers", .rank = 61, .migrations = timers_migrations, .install = add_timer_preset_routes});

MORVANTILE_EXPORT_WRITER(timers_export, "timers", [](exports::ExportContext& export_) {
  export_.archive.add_rows(
      "timers/presets.jsonl",
      export_.scope.query("SELECT id, name, kind, countdown_seconds, focus_seconds, short_break_seconds, "
                          "long_break_seconds, rounds, project_id, project_item_id, created_at, updated_at "
                          "FROM timer_presets WHERE account_id = :account ORDER BY position, id"));
});

}  // namespace morvantile::timers
