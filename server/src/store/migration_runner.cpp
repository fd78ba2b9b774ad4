#include "store/migration_runner.hpp"

#include "store/timestamp.hpp"

#include <set>
#include <stdexcept>
#include <utility>

namespace morvantile::store {

void apply_migrations(const std::vector<Migration>& migrations, const TransactionRunner& write_transaction,
                      const std::function<void(Tx&)>& lock) {
  std::set<std::pair<std::string, int>> seen;
  for (const auto& m : migrations) {
    if (m.area.empty() || m.version < 1 || !m.apply)
      throw std::logic_error("migration needs an area, a version from 1 and a body: " + m.area);
    if (!seen.emplace(m.area, m.version).second)
      throw std::logic_error("migration " + m.area + " " + std::to_string(m.version) + " is registered twice");
  }
  write_transaction([&](Tx& tx) {
    lock(tx);
    tx.exec_script(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " area TEXT NOT NULL, version BIGINT NOT NULL, name TEXT NOT NULL, applied_at TEXT NOT NULL,"
        " PRIMARY KEY (area, version))");
  });
  for (const auto& m : migrations) {
    write_transaction([&](Tx& tx) {
      lock(tx);
      if (tx.query_one("SELECT 1 AS applied FROM schema_migrations WHERE area = :area AND version = :version",
                       {{"area", m.area}, {"version", m.version}}))
        return;
      m.apply(tx);
      tx.exec("INSERT INTO schema_migrations (area, version, name, applied_at) VALUES (:area, :version, :name, :at)",
              {{"area", m.area}, {"version", m.version}, {"name", m.name}, {"at", now_text()}});
    });
  }
}

}  // namespace morvantile::store
