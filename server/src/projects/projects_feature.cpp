// The projects area: boards of ordered columns (`statuses`, a JSON list) and
// cards. A card's `position` orders it within its column; moves rewrite the
// positions of the columns they touch as 0, 1, 2, … Archived cards keep their
// column and come back at its end.
#include "app/feature_registry.hpp"
#include "exports/export_registry.hpp"
#include "projects/project_routes.hpp"

namespace morvantile::projects {

namespace {

std::vector<store::Migration> projects_migrations() {
  return {store::Migration::script("projects", 1, "projects and cards", R"sql(
CREATE TABLE projects (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL,
  statuses TEXT NOT NULL,
  position BIGINT NOT NULL,
  archived_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX projects_order ON projects (account_id, position, id);
CREATE TABLE project_items (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  project_id TEXT NOT NULL REFERENCES projects (id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  details TEXT NOT NULL,
  status TEXT NOT NULL,
  position BIGINT NOT NULL,
  start_at TEXT,
  due_at TEXT,
  archived_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE INDEX project_items_board ON project_items (project_id, account_id, archived_at, position, id);
)sql")};
}

void install_projects(app::AppContext& app) {
  add_project_routes(app);
  add_project_item_routes(app);
}

}  // namespace

MORVANTILE_FEATURE(projects_feature,
                   {.area = "projects", .rank = 60, .migrations = projects_migrations, .install = install_projects});

MORVANTILE_EXPORT_WRITER(projects_export, "projects", [](exports::ExportContext& export_) {
  export_.archive.add_rows("projects/projects.jsonl",
                           export_.scope.query("SELECT id, name, statuses, position, archived_at, created_at, updated_at "
                                               "FROM projects WHERE account_id = :account ORDER BY position, id"));
  export_.archive.add_rows(
      "projects/cards.jsonl",
      export_.scope.query("SELECT id, project_id, title, details, status, position, start_at, due_at, archived_at, "
                          "created_at, updated_at FROM project_items WHERE account_id = :account "
                          "ORDER BY project_id, status, position, id"));
});

}  // namespace morvantile::projects
