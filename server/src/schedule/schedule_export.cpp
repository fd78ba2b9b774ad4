// Schedules in the account export: every schedule and every occurrence
// state, one JSON object per line. The feed's token hash stays out.
#include "exports/export_registry.hpp"

namespace morvantile::schedule {

MORVANTILE_EXPORT_WRITER(schedule_export, "schedule", [](exports::ExportContext& export_) {
  export_.archive.add_rows(
      "schedule/schedules.jsonl",
      export_.scope.query("SELECT id, name, kind, metric_id, project_id, plan_id, tag_id, note_folder_id, recipe_id, "
                          "meal_id, servings, freq, repeat_interval, by_weekday, by_monthday, time_of_day, starts_on, "
                          "ends_on, split_from, archived_at, created_at, updated_at FROM schedules "
                          "WHERE account_id = :account ORDER BY created_at, id"));
  export_.archive.add_rows(
      "schedule/occurrences.jsonl",
      export_.scope.query("SELECT schedule_id, original_date, done_at, skipped_at, moved_date, moved_time "
                          "FROM schedule_occurrences WHERE account_id = :account ORDER BY schedule_id, original_date"));
});

}  // namespace morvantile::schedule
