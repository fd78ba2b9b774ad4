#pragma once
// The one place where areas put their data into an account export. Each area
// registers a writer from its own .cpp file:
//
//   MORVANTILE_EXPORT_WRITER(notes_export, "notes", [](exports::ExportContext& export_) {
//     export_.archive.add_rows("notes/notes.jsonl",
//         export_.scope.query("SELECT * FROM notes WHERE account_id = :account"));
//   });
//
// Writers run in one read transaction, so the export is one consistent view.
#include "app/app_context.hpp"
#include "exports/export_archive.hpp"
#include "store/account_scope.hpp"

#include <functional>
#include <string>
#include <vector>

namespace morvantile::exports {

struct ExportContext {
  store::AccountScope& scope;
  ExportArchive& archive;
  const app::AppContext& app;  // configuration and data folder, e.g. for file bytes
};

struct ExportWriter {
  std::string area;
  std::function<void(ExportContext&)> write;
};

class ExportRegistry {
 public:
  static bool add(ExportWriter writer);      // returns true, for static registration
  static std::vector<ExportWriter> all();    // sorted by area
};

}  // namespace morvantile::exports

#define MORVANTILE_EXPORT_WRITER(name, area, ...) \
  static const bool name##_registered = ::morvantile::exports::ExportRegistry::add({area, __VA_ARGS__})
