// The goals area: what a goal watches, its target and periods. Progress is
// never stored: every read works the status out from the source's data.
#include "app/feature_registry.hpp"
#include "exports/export_registry.hpp"
#include "goals/goal_routes.hpp"

namespace morvantile::goals {

namespace {

std::vector<store::Migration> goals_migrations() {
  return {store::Migration::script("goals", 1, "goals", R"sql(
CREATE TABLE goals (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  position BIGINT NOT NULL,
  name TEXT NOT NULL,
  notes TEXT NOT NULL,
  source TEXT NOT NULL,
  metric_id TEXT REFERENCES metrics (id) ON DELETE CASCADE,
  project_id TEXT,
  tag_id TEXT,
  plan_id TEXT,
  exercise_id TEXT,
  row_min_weight_kg DOUBLE PRECISION,
  row_min_reps BIGINT,
  nutrient_key TEXT,
  measure TEXT NOT NULL,
  target_min DOUBLE PRECISION,
  target_max DOUBLE PRECISION,
  period TEXT,
  period_every BIGINT NOT NULL,
  starts_on TEXT NOT NULL,
  ends_on TEXT,
  archived_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX goals_account ON goals (account_id, position, id);
CREATE INDEX goals_metric ON goals (metric_id);
)sql")};
}

}  // namespace

// After metrics (rank 40): a goal may watch a metric.
MORVANTILE_FEATURE(goals_feature,
                   {.area = "goals", .rank = 45, .migrations = goals_migrations, .install = add_goal_routes});

MORVANTILE_EXPORT_WRITER(goals_export, "goals", [](exports::ExportContext& export_) {
  export_.archive.add_rows(
      "goals/goals.jsonl",
      export_.scope.query("SELECT id, position, name, notes, source, metric_id, project_id, tag_id, "
                          "plan_id, exercise_id, row_min_weight_kg, row_min_reps, nutrient_key, "
                          "measure, target_min, target_max, period, period_every, starts_on, "
                          "ends_on, archived_at, created_at, updated_at FROM goals "
                          "WHERE account_id = :account ORDER BY position, id"));
});

}  // namespace morvantile::goals
