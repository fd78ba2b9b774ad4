#include "test_database.hpp"

#include <libpq-fe.h>
#include <sodium.h>

#include <cstdlib>
#include <stdexcept>

namespace morvantile::testing {

namespace {

std::string run_setting() {
  const char* value = std::getenv("MORVANTILE_TEST_DATABASE");
  return value && *value ? value : "sqlite";
}

bool is_postgres(const std::string& url) { return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0; }

// The same address with another database name (the path after the host).
std::string with_database(const std::string& url, const std::string& name) {
  auto authority = url.find("://") + 3;
  auto slash = url.find('/', authority);
  auto query = url.find('?', authority);
  std::string base = url.substr(0, std::min(slash, query));
  std::string rest = query == std::string::npos ? "" : url.substr(query);
  return base + "/" + name + rest;
}

void admin(const std::string& url, const std::string& sql) {
  PGconn* connection = PQconnectdb(url.c_str());
  if (PQstatus(connection) != CONNECTION_OK) {
    std::string message = PQerrorMessage(connection);
    PQfinish(connection);
    throw std::runtime_error("test cluster unreachable: " + message);
  }
  PGresult* result = PQexec(connection, sql.c_str());
  bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(connection);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

}  // namespace

store::Engine TestDatabase::engine_of_run() {
  return is_postgres(run_setting()) ? store::Engine::postgresql : store::Engine::sqlite;
}

TestDatabase::TestDatabase(const std::filesystem::path& folder) {
  std::string setting = run_setting();
  if (!is_postgres(setting)) {
    if (setting != "sqlite") throw std::runtime_error("MORVANTILE_TEST_DATABASE must be sqlite or a postgresql:// URL");
    engine_ = store::Engine::sqlite;
    std::filesystem::create_directories(folder);
    url_ = "sqlite:" + (folder / "test.db").string();
    return;
  }
  engine_ = store::Engine::postgresql;
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
  unsigned char bytes[8];
  randombytes_buf(bytes, sizeof bytes);
  char hex[17];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  name_ = std::string("test_") + hex;
  admin_url_ = setting;
  admin(admin_url_, "CREATE DATABASE " + name_);
  url_ = with_database(setting, name_);
}

TestDatabase::~TestDatabase() {
  if (name_.empty()) return;
  try {
    admin(admin_url_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The throwaway cluster is removed after the run anyway.
  }
}

std::unique_ptr<store::Store> TestDatabase::open(int pool_size) const { return store::Store::open(url_, pool_size); }

}  // namespace morvantile::testing
