// The store on the engine of the run (SQLite or PostgreSQL): typed values,
// transactions, migrations and the account scope.
#include "store/account_scope.hpp"
#include "store/store.hpp"
#include "store/store_error.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"
#include "support/test_database.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace morvantile;
using morvantile::testing::TestDatabase;
using store::Migration;
using store::StoreError;
using store::Tx;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("morvantile-store-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    database = std::make_unique<TestDatabase>(folder);
    db = database->open();
  }
  void TearDown() override {
    db.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  std::int64_t count(const std::string& table) {
    return db->read([&](Tx& tx) { return tx.query_one("SELECT COUNT(*) AS n FROM " + table)->integer("n"); });
  }

  std::filesystem::path folder;
  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<store::Store> db;
};

TEST_F(StoreTest, KeepsEveryValueType) {
  db->transaction([](Tx& tx) {
    tx.exec_script(
        "CREATE TABLE v (id TEXT PRIMARY KEY, t TEXT, i BIGINT, r DOUBLE PRECISION, b BOOLEAN, bytes BYTEA, n TEXT)");
    tx.exec("INSERT INTO v (id, t, i, r, b, bytes, n) VALUES (:id, :t, :i, :r, :b, :bytes, :n)",
            {{"id", "one"}, {"t", "it's \"quoted\" ünïcode"}, {"i", 9007199254740993LL}, {"r", 0.1},
             {"b", true}, {"bytes", store::Bytes{std::string("\0\x01\xff:x", 5)}}, {"n", nullptr}});
  });
  auto row = db->read([](Tx& tx) { return *tx.query_one("SELECT * FROM v WHERE id = :id", {{"id", "one"}}); });
  EXPECT_EQ(row.text("t"), "it's \"quoted\" ünïcode");
  EXPECT_EQ(row.integer("i"), 9007199254740993LL);
  EXPECT_DOUBLE_EQ(row.real("r"), 0.1);
  EXPECT_TRUE(row.boolean("b"));
  EXPECT_EQ(row.bytes("bytes").data, std::string("\0\x01\xff:x", 5));
  EXPECT_TRUE(row.is_null("n"));
  EXPECT_FALSE(row.optional_text("n"));
  EXPECT_THROW(row.text("n"), std::runtime_error);
  EXPECT_THROW(row.text("missing"), std::runtime_error);
}

TEST_F(StoreTest, ParametersAreNeverSql) {
  db->transaction([](Tx& tx) {
    tx.exec_script("CREATE TABLE p (name TEXT)");
    tx.exec("INSERT INTO p (name) VALUES (:name)", {{"name", "x'); DROP TABLE p; --"}});
    // A colon inside quotes or a cast is not a parameter.
    tx.exec("INSERT INTO p (name) VALUES (':not_a_parameter')");
  });
  EXPECT_EQ(count("p"), 2);
  auto names = db->read([](Tx& tx) { return tx.query("SELECT name FROM p ORDER BY name"); });
  EXPECT_EQ(names[0].text("name"), ":not_a_parameter");
  EXPECT_EQ(names[1].text("name"), "x'); DROP TABLE p; --");
}

TEST_F(StoreTest, AMissingParameterIsAnError) {
  db->transaction([](Tx& tx) { tx.exec_script("CREATE TABLE m (a TEXT)"); });
  EXPECT_THROW(db->transaction([](Tx& tx) { tx.exec("INSERT INTO m (a) VALUES (:a)"); }), StoreError);
}

TEST_F(StoreTest, ATransactionThatThrowsLeavesNothing) {
  db->transaction([](Tx& tx) { tx.exec_script("CREATE TABLE t (id TEXT PRIMARY KEY)"); });
  EXPECT_THROW(db->transaction([](Tx& tx) {
    tx.exec("INSERT INTO t (id) VALUES (:id)", {{"id", "a"}});
    tx.exec("INSERT INTO t (id) VALUES (:id)", {{"id", "b"}});
    throw std::runtime_error("handler failed");
  }),
               std::runtime_error);
  EXPECT_EQ(count("t"), 0);
  // The connection is usable again and commits what follows.
  db->transaction([](Tx& tx) { tx.exec("INSERT INTO t (id) VALUES (:id)", {{"id", "c"}}); });
  EXPECT_EQ(count("t"), 1);
}

TEST_F(StoreTest, ConstraintFailuresHaveTheirKind) {
  db->transaction([](Tx& tx) {
    tx.exec_script(
        "CREATE TABLE parent (id TEXT PRIMARY KEY);"
        "CREATE TABLE child (id TEXT PRIMARY KEY, parent_id TEXT NOT NULL REFERENCES parent (id));"
        "INSERT INTO parent (id) VALUES ('p');");
  });
  auto kind_of = [&](const char* sql) {
    try {
      db->transaction([&](Tx& tx) { tx.exec(sql); });
    } catch (const StoreError& error) {
      return error.kind();
    }
    return StoreError::Kind::other;
  };
  EXPECT_EQ(kind_of("INSERT INTO parent (id) VALUES ('p')"), StoreError::Kind::unique_violation);
  EXPECT_EQ(kind_of("INSERT INTO child (id, parent_id) VALUES ('c', 'nobody')"), StoreError::Kind::foreign_key_violation);
}

TEST_F(StoreTest, ConcurrentWritersLoseNoUpdate) {
  db->transaction([](Tx& tx) {
    tx.exec_script("CREATE TABLE counter (id TEXT PRIMARY KEY, n BIGINT NOT NULL); INSERT INTO counter VALUES ('c', 0);");
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 25; ++i)
        db->transaction([](Tx& tx) { tx.exec("UPDATE counter SET n = n + 1 WHERE id = :id", {{"id", "c"}}); });
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(db->read([](Tx& tx) { return tx.query_one("SELECT n FROM counter")->integer("n"); }), 100);
}

std::vector<Migration> notes_migrations(std::atomic<int>* runs = nullptr) {
  return {
      Migration::script("notes", 1, "notes table", "CREATE TABLE notes (id TEXT PRIMARY KEY, account_id TEXT NOT NULL)"),
      Migration{"notes", 2, "title column",
                [runs](Tx& tx) {
                  if (runs) ++*runs;
                  tx.exec_script("ALTER TABLE notes ADD COLUMN title TEXT NOT NULL DEFAULT ''");
                }},
  };
}

TEST_F(StoreTest, MigrationsRunOnceAndAreRecorded) {
  std::atomic<int> runs = 0;
  db->migrate(notes_migrations(&runs));
  db->migrate(notes_migrations(&runs));
  EXPECT_EQ(runs, 1);
  auto recorded = db->read([](Tx& tx) { return tx.query("SELECT area, version, name FROM schema_migrations ORDER BY version"); });
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[1].text("name"), "title column");
  EXPECT_TRUE(store::parse_instant(db->read([](Tx& tx) {
    return tx.query_one("SELECT applied_at FROM schema_migrations")->text("applied_at");
  })));
  // A later start with one more migration applies only that one.
  auto more = notes_migrations(&runs);
  more.push_back(Migration::script("notes", 3, "index", "CREATE INDEX notes_by_account ON notes (account_id)"));
  db->migrate(more);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(count("schema_migrations"), 3);
}

TEST_F(StoreTest, AFailedMigrationStopsAndLeavesNoRecord) {
  auto migrations = notes_migrations();
  migrations.push_back(Migration::script("notes", 3, "broken", "CREATE TABLE notes (id TEXT)"));
  migrations.push_back(Migration::script("notes", 4, "after", "CREATE TABLE later (id TEXT)"));
  EXPECT_THROW(db->migrate(migrations), StoreError);
  EXPECT_EQ(count("schema_migrations"), 2);
  EXPECT_THROW(count("later"), StoreError);
}

TEST_F(StoreTest, DuplicateMigrationVersionsAreRefused) {
  auto migrations = notes_migrations();
  migrations.push_back(Migration::script("notes", 2, "again", "SELECT 1"));
  EXPECT_THROW(db->migrate(migrations), std::logic_error);
}

TEST_F(StoreTest, ServersStartingTogetherMigrateOnce) {
  std::atomic<int> runs = 0;
  std::vector<std::thread> starts;
  std::atomic<int> failures = 0;
  for (int i = 0; i < 4; ++i)
    starts.emplace_back([&] {
      try {
        auto own = database->open(2);  // each start has its own connections
        own->migrate(notes_migrations(&runs));
      } catch (const std::exception&) {
        ++failures;
      }
    });
  for (auto& start : starts) start.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(count("schema_migrations"), 2);
}

class AccountScopeTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db->migrate(notes_migrations());
    db->transaction([](Tx& tx) {
      for (auto [id, account] : {std::pair{"n1", "alice"}, std::pair{"n2", "alice"}, std::pair{"n3", "bob"}})
        tx.exec("INSERT INTO notes (id, account_id, title) VALUES (:id, :account, :id)", {{"id", id}, {"account", account}});
    });
  }
};

TEST_F(AccountScopeTest, SeesOnlyItsAccount) {
  auto ids = db->read([](Tx& tx) {
    store::AccountScope scope(tx, "alice");
    std::vector<std::string> out;
    for (const auto& row : scope.query("SELECT id FROM notes WHERE account_id = :account ORDER BY id")) out.push_back(row.text("id"));
    return out;
  });
  EXPECT_EQ(ids, (std::vector<std::string>{"n1", "n2"}));
  auto changed = db->transaction([](Tx& tx) {
    store::AccountScope scope(tx, "bob");
    return scope.exec("UPDATE notes SET title = :title WHERE account_id = :account AND id = :id",
                      {{"title", "taken"}, {"id", "n1"}});
  });
  EXPECT_EQ(changed, 0) << "bob changed alice's note";
}

TEST_F(AccountScopeTest, RefusesStatementsThatCouldReachOtherAccounts) {
  struct Case { const char* sql; store::Params params; };
  std::vector<Case> cases = {
      {"SELECT id FROM notes", {}},
      {"SELECT id FROM notes WHERE account_id = :account_id", {{"account_id", "bob"}}},
      {"SELECT id FROM notes WHERE account_id = ':account'", {}},
      {"SELECT id FROM notes -- :account\n", {}},
      {"SELECT id FROM notes WHERE account_id = :account", {{"account", "bob"}}},
  };
  for (auto& c : cases) {
    db->read([&](Tx& tx) {
      store::AccountScope scope(tx, "alice");
      EXPECT_THROW(scope.query(c.sql, c.params), std::logic_error) << c.sql;
    });
  }
  EXPECT_THROW(db->read([](Tx& tx) { store::AccountScope scope(tx, ""); }), std::logic_error);
}

TEST(Uuids, AreVersionFourAndDistinct) {
  std::string a = store::new_uuid(), b = store::new_uuid();
  EXPECT_TRUE(store::is_uuid(a));
  EXPECT_NE(a, b);
  EXPECT_EQ(a[14], '4');
  EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
  EXPECT_FALSE(store::is_uuid("not-a-uuid"));
}

TEST(Instants, FormatWithMillisecondsInUtcAndParseOffsets) {
  auto instant = *store::parse_instant("2026-12-18T10:43:11.123+01:00");
  EXPECT_EQ(store::format_instant(instant), "2026-12-18T09:43:11.123Z");
  EXPECT_EQ(store::format_instant(*store::parse_instant("2024-02-29T23:59:59Z")), "2024-02-29T23:59:59.000Z");
  for (const char* bad : {"2026-02-30T00:00:00Z", "2026-12-18 09:43:11Z", "2026-12-18T09:43:11", "yesterday",
                          "2026-12-18T09:43:11.Z", "2026-12-18T25:00:00Z"})
    EXPECT_FALSE(store::parse_instant(bad)) << bad;
}

}  // namespace
