// The exports area: requesting, listing and downloading account exports.
// Downloads go through a short-lived signed address, so the desktop program
// can open it without sending its bearer token.
#include <fstream>

#include "account/account_cleanup.hpp"
#include "app/area_routes.hpp"
#include "app/feature_registry.hpp"
#include "exports/export_jobs.hpp"
#include "http/paging.hpp"
#include "http/problem.hpp"
#include "store/account_scope.hpp"
#include "store/store_error.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::exports {

namespace {

using http::Request;
using http::Response;
using nlohmann::json;

constexpr std::chrono::minutes download_lifetime{5};
constexpr const char* export_columns = "id, status, size, file_count, error, created_at, expires_at";

std::vector<store::Migration> exports_migrations() {
  return {store::Migration::script("exports", 1, "account exports", R"sql(
CREATE TABLE exports (
  id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
  status TEXT NOT NULL,
  size BIGINT NOT NULL,
  file_count BIGINT NOT NULL,
  error TEXT,
  created_at TEXT NOT NULL,
  claimed_at TEXT,
  completed_at TEXT,
  expires_at TEXT NOT NULL
);
CREATE INDEX exports_account ON exports (account_id, created_at);
CREATE INDEX exports_status ON exports (status, expires_at);
)sql"),
          store::Migration::script("exports", 2, "one pending export per account", R"sql(
CREATE UNIQUE INDEX exports_one_pending ON exports (account_id) WHERE status = 'pending';
)sql")};
}

json export_json(const store::Row& row) {
  json record = {{"id", row.text("id")},
                 {"status", row.text("status")},
                 {"size", row.integer("size")},
                 {"fileCount", row.integer("file_count")},
                 {"createdAt", row.text("created_at")},
                 {"expiresAt", row.text("expires_at")}};
  if (!row.is_null("error")) record["error"] = row.text("error");
  return record;
}

std::string signed_message(const std::string& export_id, std::int64_t expires) {
  return "export-download\n" + export_id + "\n" + std::to_string(expires);
}

class ExportRoutes {
 public:
  ExportRoutes(app::AppContext& app, ExportJobs& jobs) : app_(app), jobs_(jobs) {}

  Response request_export(Request& request) {
    json record;
    try {
      record = pending_or_new(request.account());
    } catch (const store::StoreError& error) {
      // Another request made the pending export first: answer that one.
      if (error.kind() != store::StoreError::Kind::unique_violation) throw;
      record = pending_or_new(request.account());
    }
    jobs_.wake();
    return Response::json(record, 202);
  }

  json pending_or_new(const std::string& account_id) {
    return app_.store.transaction([&](store::Tx& tx) {
      store::AccountScope scope(tx, account_id);
      // One export at a time: asking again while one is pending answers it.
      if (auto pending = scope.query_one(std::string("SELECT ") + export_columns +
                                         " FROM exports WHERE account_id = :account AND status = 'pending'")) {
        return export_json(*pending);
      }
      const auto now = store::now();
      const auto id = store::new_uuid();
      scope.exec(
          "INSERT INTO exports (id, account_id, status, size, file_count, created_at, expires_at) "
          "VALUES (:id, :account, 'pending', 0, 0, :now, :expires)",
          {{"id", id}, {"now", store::format_instant(now)}, {"expires", store::format_instant(now + export_lifetime)}});
      return export_json(*scope.query_one(
          std::string("SELECT ") + export_columns + " FROM exports WHERE id = :id AND account_id = :account",
          {{"id", id}}));
    });
  }

  Response list_exports(Request& request, store::AccountScope& scope) {
    auto page = http::PageRequest::from(request);
    auto rows = scope.query(std::string("SELECT ") + export_columns + " FROM exports WHERE account_id = :account" +
                                page.after_clause({"created_at", "id"}, http::SortOrder::descending) +
                                " ORDER BY created_at DESC, id DESC LIMIT :limit",
                            page.params());
    json items = json::array();
    for (const auto& row : rows) items.push_back(export_json(row));
    return Response::json(page.answer(items, [](const json& item) {
      return json::array({item["createdAt"], item["id"]});
    }));
  }

  Response download_address(Request& request, store::AccountScope& scope) {
    const auto& id = request.path_param("id");
    auto row = scope.query_one("SELECT status FROM exports WHERE id = :id AND account_id = :account", {{"id", id}});
    if (!row) throw http::Problem::not_found("This export does not exist.");
    if (row->text("status") != "ready") throw http::Problem::conflict("This export is not ready to download.");
    const auto expires = store::now() + download_lifetime;
    const auto expires_unix = std::chrono::duration_cast<std::chrono::seconds>(expires.time_since_epoch()).count();
    const auto url = app_.config.public_origin + "/api/account/exports/" + id +
                     "/file?expires=" + std::to_string(expires_unix) +
                     "&signature=" + app_.secrets.sign(signed_message(id, expires_unix));
    return Response::json({{"url", url}, {"expiresAt", store::format_instant(expires)}});
  }

  Response download_file(Request& request) {
    const auto& id = request.path_param("id");
    const auto expires_text = request.query_param("expires").value_or("");
    const auto signature = request.query_param("signature").value_or("");
    std::int64_t expires = 0;
    try {
      std::size_t used = 0;
      expires = std::stoll(expires_text, &used);
      if (used != expires_text.size()) expires = 0;
    } catch (const std::exception&) {
      expires = 0;
    }
    const auto now_unix = std::chrono::duration_cast<std::chrono::seconds>(store::now().time_since_epoch()).count();
    if (expires < now_unix || !app_.secrets.verify(signed_message(id, expires), signature)) {
      throw http::Problem(403, "invalid_signature", "Download address refused",
                          "This download address has expired. Open the export page and download again.");
    }
    // The signature is the credential here: it names one export of one account.
    auto row = app_.store.read([&](store::Tx& tx) {
      return tx.query_one("SELECT account_id, created_at FROM exports WHERE id = :id AND status = 'ready'",
                          {{"id", id}});
    });
    if (!row) throw http::Problem::not_found("This export does not exist any more.");
    const auto path = jobs_.zip_path(row->text("account_id"), id);
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*file) throw http::Problem::not_found("This export does not exist any more.");
    const auto name = "morvantile-export-" + row->text("created_at").substr(0, 10) + ".zip";
    auto response = Response::streaming("application/zip", [file](http::ChunkWriter& writer) {
      std::string buffer(64 * 1024, '\0');
      while (file->read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file->gcount() > 0) {
        if (!writer.write(std::string_view(buffer.data(), static_cast<std::size_t>(file->gcount())))) return;
      }
    });
    response.header("Content-Disposition", "attachment; filename=\"" + name + "\"");
    return response;
  }

 private:
  app::AppContext& app_;
  ExportJobs& jobs_;
};

void install_exports(app::AppContext& app) {
  auto jobs = std::make_shared<ExportJobs>(app);
  auto routes = std::make_shared<ExportRoutes>(app, *jobs);
  account::add_account_cleanup(
      [jobs](const std::string& account_id) { std::filesystem::remove_all(jobs->account_folder(account_id)); });
  using http::Access;
  // Asking for an export wakes the job runner once the export is stored.
  app.router.add("POST", "/api/account/exports", Access::signed_in,
                 [routes](Request& r) { return routes->request_export(r); });
  app::AreaRoutes scoped(app);
  scoped.read("GET", "/api/account/exports",
              [routes](Request& r, store::AccountScope& scope) { return routes->list_exports(r, scope); });
  scoped.read("GET", "/api/account/exports/{id}/download",
              [routes](Request& r, store::AccountScope& scope) { return routes->download_address(r, scope); });
  app.router.add("GET", "/api/account/exports/{id}/file", Access::public_route,
                 [routes](Request& r) { return routes->download_file(r); });
  jobs->start();
  app.on_stop([jobs] { jobs->stop(); });
}

}  // namespace

MORVANTILE_FEATURE(exports_feature,
                   {.area = "exports", .rank = 30, .migrations = exports_migrations, .install = install_exports});

}  // namespace morvantile::exports
