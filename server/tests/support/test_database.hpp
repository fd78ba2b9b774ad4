#pragma once
// The database engine of a test run, from MORVANTILE_TEST_DATABASE: "sqlite"
// (the default) or a `postgresql://` URL of a cluster where tests may create
// databases. Every call makes a fresh, empty database.
#include "store/store.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace morvantile::testing {

class TestDatabase {
 public:
  // `folder` holds the SQLite file; PostgreSQL gets a new database instead.
  explicit TestDatabase(const std::filesystem::path& folder);
  ~TestDatabase();  // drops the PostgreSQL database
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& url() const { return url_; }  // for --database
  store::Engine engine() const { return engine_; }
  std::unique_ptr<store::Store> open(int pool_size = 4) const;

  static store::Engine engine_of_run();

 private:
  std::string url_;
  std::string admin_url_;
  std::string name_;
  store::Engine engine_;
};

}  // namespace morvantile::testing
