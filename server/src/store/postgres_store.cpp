#include "store/postgres_store.hpp"

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "store/connection_pool.hpp"
#include "store/migration_runner.hpp"
#include "store/placeholders.hpp"
#include "store/store_error.hpp"

namespace morvantile::store {

namespace {

// Taken by every migration transaction: "morvantile" as a number.
constexpr long long migration_lock_key = 0x6d6f7276616e74;

constexpr Oid bytea_oid = 17;

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

StoreError error_of(PGconn* connection, const PGresult* result, std::string_view what) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string message = std::string(what) + ": " + (result ? PQresultErrorMessage(result) : PQerrorMessage(connection));
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  std::string code = state ? state : "";
  if (code == "23505") return StoreError(StoreError::Kind::unique_violation, message);
  if (code == "23503") return StoreError(StoreError::Kind::foreign_key_violation, message);
  if (code == "40001" || code == "40P01") return StoreError(StoreError::Kind::serialization_failure, message);
  // Invalid text for a number or an instant, a number out of range, bytes
  // that are not UTF-8: the value came from the request.
  if (code == "22P02" || code == "22003" || code == "22007" || code == "22008" || code == "22021")
    return StoreError(StoreError::Kind::invalid_value, message);
  if (PQstatus(connection) != CONNECTION_OK || code.rfind("08", 0) == 0)
    return StoreError(StoreError::Kind::unavailable, message);
  return StoreError(StoreError::Kind::other, message);
}

std::string text_of(double v) {
  char out[32];
  std::snprintf(out, sizeof out, "%.17g", v);
  return out;
}

Value column(const PGresult* result, int row, int i) {
  if (PQgetisnull(result, row, i)) return nullptr;
  const char* text = PQgetvalue(result, row, i);
  std::size_t length = static_cast<std::size_t>(PQgetlength(result, row, i));
  switch (PQftype(result, i)) {
    case 16:
      return text[0] == 't';  // bool
    case 20:
    case 21:
    case 23:
      return static_cast<std::int64_t>(std::strtoll(text, nullptr, 10));
    case 700:
    case 701:
    case 1700:
      return std::strtod(text, nullptr);
    case bytea_oid: {
      std::size_t size = 0;
      unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
      if (!raw) throw StoreError(StoreError::Kind::other, "cannot read a bytea value");
      Bytes bytes{std::string(reinterpret_cast<char*>(raw), size)};
      PQfreemem(raw);
      return bytes;
    }
    default:
      return std::string(text, length);
  }
}

class PostgresConnection : public Tx {
 public:
  explicit PostgresConnection(const std::string& url) : connection_(PQconnectdb(url.c_str())) {
    if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
      std::string message = connection_ ? PQerrorMessage(connection_) : "out of memory";
      while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
      PQfinish(connection_);
      throw StoreError(StoreError::Kind::unavailable, "cannot connect to PostgreSQL: " + message);
    }
    Result r(PQexec(connection_, "SET client_min_messages = warning"));
  }
  ~PostgresConnection() override { PQfinish(connection_); }

  Engine engine() const override { return Engine::postgresql; }

  std::int64_t exec(std::string_view sql, const Params& params) override {
    Result result = run(sql, params);
    const char* changed = PQcmdTuples(result.get());
    return changed && *changed ? std::strtoll(changed, nullptr, 10) : 0;
  }

  Rows query(std::string_view sql, const Params& params) override {
    Result result = run(sql, params);
    int count = PQnfields(result.get());
    auto columns = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < count; ++i) columns->emplace_back(PQfname(result.get(), i));
    Rows rows;
    int tuples = PQntuples(result.get());
    rows.reserve(static_cast<std::size_t>(tuples));
    for (int r = 0; r < tuples; ++r) {
      std::vector<Value> values;
      values.reserve(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) values.push_back(column(result.get(), r, i));
      rows.emplace_back(columns, std::move(values));
    }
    return rows;
  }

  void exec_script(std::string_view sql) override {
    Result result(PQexec(connection_, std::string(sql).c_str()));
    auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw error_of(connection_, result.get(), "script failed");
  }

  bool healthy() const { return PQstatus(connection_) == CONNECTION_OK; }
  bool in_transaction() const { return PQtransactionStatus(connection_) != PQTRANS_IDLE; }

 private:
  Result run(std::string_view sql, const Params& params) {
    ParsedStatement parsed = to_numbered_placeholders(sql);
    std::vector<std::string> texts(parsed.names.size());
    std::vector<const char*> values(parsed.names.size());
    std::vector<int> lengths(parsed.names.size());
    std::vector<int> formats(parsed.names.size());
    std::vector<Oid> types(parsed.names.size());
    for (std::size_t i = 0; i < parsed.names.size(); ++i) {
      const Value* value = nullptr;
      for (const auto& [name, v] : params)
        if (name == parsed.names[i]) value = &v;
      if (!value) throw StoreError(StoreError::Kind::other, "no value for parameter :" + parsed.names[i]);
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
              values[i] = nullptr;
              return;
            } else if constexpr (std::is_same_v<T, std::int64_t>)
              texts[i] = std::to_string(v);
            else if constexpr (std::is_same_v<T, double>)
              texts[i] = text_of(v);
            else if constexpr (std::is_same_v<T, bool>)
              texts[i] = v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
              texts[i] = v;
            else {
              texts[i] = v.data;
              formats[i] = 1;
              types[i] = bytea_oid;
            }
            values[i] = texts[i].data();
            lengths[i] = static_cast<int>(texts[i].size());
          },
          value->variant());
    }
    Result result(PQexecParams(connection_, parsed.sql.c_str(), static_cast<int>(values.size()), types.data(),
                               values.data(), lengths.data(), formats.data(), 0));
    auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
      throw error_of(connection_, result.get(), "statement failed");
    return result;
  }

  PGconn* connection_;
};

class PostgresStore : public Store {
 public:
  PostgresStore(std::string url, int pool_size)
      : pool_([url] { return std::make_unique<PostgresConnection>(url); }, pool_size) {
    pool_.acquire();  // connects now, so an unreachable database fails at start
  }

  Engine engine() const override { return Engine::postgresql; }

  void migrate(const std::vector<Migration>& migrations) override {
    apply_migrations(
        migrations, [&](const std::function<void(Tx&)>& body) { run_transaction(body, Mode::write); },
        [](Tx& tx) { tx.query("SELECT pg_advisory_xact_lock(" + std::to_string(migration_lock_key) + ")"); });
  }

 protected:
  void run_transaction(const std::function<void(Tx&)>& body, Mode) override {
    for (int attempt = 1;; ++attempt) {
      auto connection = pool_.acquire();
      try {
        connection->exec_script("BEGIN");
        try {
          body(*connection);
          connection->exec_script("COMMIT");
          return;
        } catch (...) {
          if (connection->healthy() && connection->in_transaction()) connection->exec_script("ROLLBACK");
          throw;
        }
      } catch (const StoreError& error) {
        if (!connection->healthy()) connection.mark_broken();
        bool again = error.kind() == StoreError::Kind::serialization_failure ||
                     (error.kind() == StoreError::Kind::unavailable && attempt == 1);
        if (!again || attempt >= 5) throw;
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt));
      } catch (...) {
        if (!connection->healthy()) connection.mark_broken();
        throw;
      }
    }
  }

 private:
  ConnectionPool<PostgresConnection> pool_;
};

}  // namespace

std::unique_ptr<Store> open_postgres_store(const std::string& url, int pool_size) {
  return std::make_unique<PostgresStore>(url, pool_size);
}

}  // namespace morvantile::store
