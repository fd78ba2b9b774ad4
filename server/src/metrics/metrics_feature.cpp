// The metrics area: units, metrics and their log entries. Entries keep the
// value in the metric's unit as it was logged; changing the metric's unit
// converts its entries in the same transaction. Built-in units have no
// account; an account's own units sit beside them.
#include "app/feature_registry.hpp"
#include "exports/export_registry.hpp"
#include "metrics/metric_routes.hpp"

namespace morvantile::metrics {

namespace {

struct BuiltInUnit {
  const char* id;
  const char* code;
  const char* name;
  const char* symbol;
  const char* kind;
  double factor;
};

// Factors lead to the kind's base: seconds, a fraction of one, metres,
// litres, kilograms and kilocalories.
constexpr BuiltInUnit built_in_units[] = {
    {"00000000-0000-4000-8000-000000000001", "percent", "Percent", "%", "percent", 0.01},
    {"00000000-0000-4000-8000-000000000002", "seconds", "Seconds", "s", "duration", 1},
    {"00000000-0000-4000-8000-000000000003", "minutes", "Minutes", "min", "duration", 60},
    {"00000000-0000-4000-8000-000000000004", "hours", "Hours", "h", "duration", 3600},
    {"00000000-0000-4000-8000-000000000005", "metres", "Metres", "m", "distance", 1},
    {"00000000-0000-4000-8000-000000000006", "kilometres", "Kilometres", "km", "distance", 1000},
    {"00000000-0000-4000-8000-000000000007", "miles", "Miles", "mi", "distance", 1609.344},
    {"00000000-0000-4000-8000-000000000008", "litres", "Litres", "L", "volume", 1},
    {"00000000-0000-4000-8000-000000000009", "millilitres", "Millilitres", "mL", "volume", 0.001},
    {"00000000-0000-4000-8000-00000000000a", "kilograms", "Kilograms", "kg", "weight", 1},
    {"00000000-0000-4000-8000-00000000000b", "pounds", "Pounds", "lb", "weight", 0.45359237},
    {"00000000-0000-4000-8000-00000000000c", "kcal", "Kilocalories", "kcal", "energy", 1},
    {"00000000-0000-4000-8000-00000000000d", "kilojoules", "Kilojoules", "kJ", "energy", 0.2390057361},
    {"00000000-0000-4000-8000-00000000000e", "yes-no", "Yes / no", "", "boolean", 1},
    {"00000000-0000-4000-8000-00000000000f", "count", "Count", "", "scalar", 1},
    {"00000000-0000-4000-8000-000000000010", "steps", "Steps", "steps", "scalar", 1},
    {"00000000-0000-4000-8000-000000000011", "bpm", "Beats per minute", "bpm", "scalar", 1},
    {"00000000-0000-4000-8000-000000000012", "agreement", "Agreement", "", "likert", 1},
};

std::vector<store::Migration> metrics_migrations() {
  return {store::Migration{
      "metrics", 1, "units, metrics and entries", [](store::Tx& tx) {
        tx.exec_script(R"sql(
CREATE TABLE units (
  id TEXT PRIMARY KEY,
  account_id TEXT REFERENCES accounts (id) ON DELETE CASCADE,
  code TEXT NOT NULL,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  symbol TEXT NOT NULL,
  kind TEXT NOT NULL,
  factor DOUBLE PRECISION NOT NULL,
  offset_value DOUBLE PRECISION NOT NULL,
  created_at TEXT NOT NULL
);
CREATE INDEX units_account ON units (account_id, name_key, id);
CREATE TABLE metrics (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  position BIGINT NOT NULL,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  description TEXT NOT NULL,
  unit_id TEXT NOT NULL REFERENCES units (id),
  allow_multiple_per_day BOOLEAN NOT NULL,
  daily_agg TEXT NOT NULL,
  statement TEXT,
  project_id TEXT,
  archived_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX metrics_account ON metrics (account_id, position, id);
CREATE TABLE metric_logs (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  metric_id TEXT NOT NULL REFERENCES metrics (id) ON DELETE CASCADE,
  occurred_at TEXT NOT NULL,
  value DOUBLE PRECISION NOT NULL,
  note TEXT NOT NULL,
  project_item_id TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX metric_logs_metric ON metric_logs (metric_id, occurred_at, id);
CREATE INDEX metric_logs_account ON metric_logs (account_id, occurred_at);
)sql");
        for (const auto& unit : built_in_units)
          tx.exec(
              "INSERT INTO units (id, account_id, code, name, name_key, symbol, kind, factor, offset_value, "
              "created_at) "
              "VALUES (:id, NULL, :code, :name, LOWER(:name), :symbol, :kind, :factor, 0, '2026-01-01T00:00:00.000Z')",
              {{"id", unit.id},
               {"code", unit.code},
               {"name", unit.name},
               {"symbol", unit.symbol},
               {"kind", unit.kind},
               {"factor", unit.factor}});
      }}};
}

}  // namespace

MORVANTILE_FEATURE(metrics_feature, {
                                        .area = "metrics",
                                        .rank = 40,
                                        .migrations = metrics_migrations,
                                        .install = add_metric_routes,
                                    });

MORVANTILE_EXPORT_WRITER(metrics_export, "metrics", [](exports::ExportContext& export_) {
  export_.archive.add_rows(
      "metrics/units.jsonl",
      export_.scope.query("SELECT id, code, name, symbol, kind, factor, offset_value AS \"offset\" "
                          "FROM units WHERE account_id = :account ORDER BY created_at, id"));
  export_.archive.add_rows("metrics/metrics.jsonl",
                           export_.scope.query("SELECT id, position, name, description, unit_id, "
                                               "allow_multiple_per_day, daily_agg, statement, archived_at, "
                                               "created_at, updated_at FROM metrics WHERE account_id = :account "
                                               "ORDER BY position, id"));
  export_.archive.add_rows("metrics/entries.jsonl",
                           export_.scope.query("SELECT id, metric_id, occurred_at, value, note, created_at "
                                               "FROM metric_logs WHERE account_id = :account "
                                               "ORDER BY metric_id, occurred_at, id"));
});

}  // namespace morvantile::metrics
