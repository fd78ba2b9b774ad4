#include "store/sqlite_store.hpp"

#include "store/connection_pool.hpp"
#include "store/migration_runner.hpp"
#include "store/store_error.hpp"

#include <sqlite3.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace morvantile::store {

namespace {

StoreError error_of(sqlite3* db, int code, std::string_view what) {
  std::string message = std::string(what) + ": " + sqlite3_errmsg(db);
  switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      return StoreError(StoreError::Kind::unique_violation, message);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return StoreError(StoreError::Kind::foreign_key_violation, message);
    default:
      break;
  }
  if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
    return StoreError(StoreError::Kind::serialization_failure, message);
  if ((code & 0xff) == SQLITE_CANTOPEN) return StoreError(StoreError::Kind::unavailable, message);
  return StoreError(StoreError::Kind::other, message);
}

class SqliteConnection : public Tx {
 public:
  explicit SqliteConnection(const std::filesystem::path& file) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
      std::string message = "cannot open the SQLite database " + file.string() + ": " +
                            (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
      sqlite3_close(db_);
      throw StoreError(StoreError::Kind::unavailable, message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 10000);
    try {
      exec_script("PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL;");
    } catch (...) {
      sqlite3_close(db_);
      throw;
    }
  }
  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  Engine engine() const override { return Engine::sqlite; }

  std::int64_t exec(std::string_view sql, const Params& params) override {
    sqlite3_stmt* statement = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    finish(statement, rc, sql);
    return sqlite3_changes(db_);
  }

  Rows query(std::string_view sql, const Params& params) override {
    sqlite3_stmt* statement = prepare(sql, params);
    int count = sqlite3_column_count(statement);
    auto columns = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < count; ++i) columns->emplace_back(sqlite3_column_name(statement, i));
    Rows rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      std::vector<Value> values;
      values.reserve(count);
      for (int i = 0; i < count; ++i) values.push_back(column(statement, i));
      rows.emplace_back(columns, std::move(values));
    }
    finish(statement, rc, sql);
    return rows;
  }

  void exec_script(std::string_view sql) override {
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
      std::string what = message ? message : sqlite3_errstr(rc);
      sqlite3_free(message);
      throw error_of(db_, rc, "script failed (" + what + ")");
    }
  }

  bool in_transaction() const { return !sqlite3_get_autocommit(db_); }

 private:
  sqlite3_stmt* prepare(std::string_view sql, const Params& params) {
    std::string key(sql);
    auto it = statements_.find(key);
    sqlite3_stmt* statement;
    if (it != statements_.end()) {
      statement = it->second;
    } else {
      int rc = sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                                  &statement, nullptr);
      if (rc != SQLITE_OK) throw error_of(db_, rc, "cannot prepare statement");
      statements_.emplace(std::move(key), statement);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    int count = sqlite3_bind_parameter_count(statement);
    for (int i = 1; i <= count; ++i) {
      const char* name = sqlite3_bind_parameter_name(statement, i);
      if (!name || name[0] != ':') throw StoreError(StoreError::Kind::other, "statements use :name parameters only");
      const Value* value = nullptr;
      for (const auto& [key_name, v] : params)
        if (key_name == name + 1) value = &v;
      if (!value) throw StoreError(StoreError::Kind::other, std::string("no value for parameter ") + name);
      bind(statement, i, *value);
    }
    return statement;
  }

  void bind(sqlite3_stmt* statement, int index, const Value& value) {
    int rc = std::visit(
        [&](const auto& v) -> int {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) return sqlite3_bind_null(statement, index);
          else if constexpr (std::is_same_v<T, std::int64_t>) return sqlite3_bind_int64(statement, index, v);
          else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(statement, index, v);
          else if constexpr (std::is_same_v<T, bool>) return sqlite3_bind_int(statement, index, v ? 1 : 0);
          else if constexpr (std::is_same_v<T, std::string>)
            return sqlite3_bind_text64(statement, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
          else return sqlite3_bind_blob64(statement, index, v.data.data(), v.data.size(), SQLITE_TRANSIENT);
        },
        value.variant());
    if (rc != SQLITE_OK) throw error_of(db_, rc, "cannot bind parameter");
  }

  static Value column(sqlite3_stmt* statement, int i) {
    switch (sqlite3_column_type(statement, i)) {
      case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(statement, i));
      case SQLITE_FLOAT: return sqlite3_column_double(statement, i);
      case SQLITE_TEXT:
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement, i)));
      case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(statement, i);
        int size = sqlite3_column_bytes(statement, i);
        return Bytes{std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))};
      }
      default: return nullptr;
    }
  }

  void finish(sqlite3_stmt* statement, int rc, std::string_view sql) {
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) throw error_of(db_, sqlite3_extended_errcode(db_), "statement failed: " + std::string(sql.substr(0, 200)));
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

class SqliteStore : public Store {
 public:
  SqliteStore(std::filesystem::path file, int pool_size)
      : pool_([file] { return std::make_unique<SqliteConnection>(file); }, pool_size) {
    pool_.acquire();  // opens the file now, so a bad path fails at start
  }

  Engine engine() const override { return Engine::sqlite; }

  void migrate(const std::vector<Migration>& migrations) override {
    apply_migrations(
        migrations, [&](const std::function<void(Tx&)>& body) { run_transaction(body, Mode::write); },
        [](Tx&) {});  // BEGIN IMMEDIATE already lets one writer in at a time
  }

 protected:
  void run_transaction(const std::function<void(Tx&)>& body, Mode mode) override {
    for (int attempt = 1;; ++attempt) {
      // Writers of this process take turns here rather than in SQLite's busy
      // handler, which sleeps in steps of up to 100 ms.
      std::unique_lock<std::mutex> writing(write_mutex_, std::defer_lock);
      if (mode == Mode::write) writing.lock();
      auto connection = pool_.acquire();
      try {
        connection->exec(mode == Mode::write ? "BEGIN IMMEDIATE" : "BEGIN", {});
        try {
          body(*connection);
          connection->exec("COMMIT", {});
          return;
        } catch (...) {
          if (connection->in_transaction()) connection->exec("ROLLBACK", {});
          throw;
        }
      } catch (const StoreError& error) {
        if (error.kind() != StoreError::Kind::serialization_failure || attempt >= 5) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
      }
    }
  }

 private:
  ConnectionPool<SqliteConnection> pool_;
  std::mutex write_mutex_;
};

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& file, int pool_size) {
  // Before SQLite starts: no memory statistics, whose global lock every
  // allocation of every connection would otherwise take; each connection is
  // used by one thread at a time.
  static std::once_flag configured;
  std::call_once(configured, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
  });
  return std::make_unique<SqliteStore>(file, pool_size);
}

}  // namespace morvantile::store
