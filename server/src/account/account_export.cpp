// The account's own part of an export: the profile with its settings and the
// setup state.
#include "exports/export_registry.hpp"

namespace morvantile::account {

MORVANTILE_EXPORT_WRITER(account_export, "account", [](exports::ExportContext& export_) {
  auto profile = export_.scope.query(
      "SELECT id, email, name, timezone, week_start_day, settings, created_at FROM accounts WHERE id = :account");
  std::vector<nlohmann::json> lines;
  for (const auto& row : profile) {
    auto line = exports::row_json(row);
    // Settings are stored as JSON text; they go out as the object itself.
    line["settings"] = nlohmann::json::parse(row.text("settings"), nullptr, false);
    lines.push_back(std::move(line));
  }
  export_.archive.add_json_lines("account/account.jsonl", lines);
  export_.archive.add_rows("account/onboarding.jsonl",
                           export_.scope.query("SELECT completed_at FROM onboarding_states WHERE account_id = :account"));
});

}  // namespace morvantile::account
