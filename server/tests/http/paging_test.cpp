// The shared paging helper: limits, opaque cursors, and keyset pages read
// from the real store of the run.
#include "http/paging.hpp"
#include "http/problem.hpp"
#include "store/account_scope.hpp"
#include "support/test_database.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace morvantile;
using morvantile::testing::TestDatabase;
using http::PageRequest;

namespace {

std::optional<http::Problem> problem_of(const std::string& target) {
  try {
    PageRequest::from(http::Request::from_target("GET", target));
    return std::nullopt;
  } catch (const http::Problem& problem) {
    return problem;
  }
}

TEST(PageRequests, ReadTheLimit) {
  struct Case { const char* query; int limit; };
  for (auto c : {Case{"", 50}, Case{"?limit=1", 1}, Case{"?limit=100", 100}, Case{"?limit=37", 37}})
    EXPECT_EQ(PageRequest::from(http::Request::from_target("GET", std::string("/api/x") + c.query)).limit, c.limit)
        << c.query;
}

TEST(PageRequests, RefuseBadLimitsAndCursorsOnTheirFields) {
  struct Case { const char* query; const char* field; };
  for (auto c : {Case{"?limit=0", "limit"}, Case{"?limit=101", "limit"}, Case{"?limit=-5", "limit"},
                 Case{"?limit=ten", "limit"}, Case{"?limit=5x", "limit"}, Case{"?limit=", "limit"},
                 Case{"?cursor=a*b", "cursor"}, Case{"?cursor=bm90IGpzb24", "cursor"} /* "not json" */,
                 Case{"?cursor=e30", "cursor"} /* {} */, Case{"?cursor=W10", "cursor"} /* [] */,
                 Case{"?cursor=W1tdXQ", "cursor"} /* [[]] */}) {
    auto problem = problem_of(std::string("/api/x") + c.query);
    ASSERT_TRUE(problem) << c.query;
    EXPECT_EQ(problem->status(), 400);
    EXPECT_EQ(problem->code(), "invalid");
    ASSERT_EQ(problem->errors().size(), 1u) << c.query;
    EXPECT_EQ(problem->errors()[0].field, c.field) << c.query;
  }
  auto both = problem_of("/api/x?limit=0&cursor=W10");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->errors().size(), 2u);
}

TEST(PageRequests, CursorsRoundTripAndStayUrlSafe) {
  nlohmann::json key = nlohmann::json::array({"2026-12-18T09:43:11.123Z", "a/b+c?d", 42});
  std::string cursor = http::encode_cursor(key);
  EXPECT_EQ(cursor.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"), std::string::npos);
  EXPECT_EQ(http::decode_cursor(cursor), key);
}

TEST(PageRequests, ACursorWithAnotherShapeIsRefused) {
  auto page = PageRequest::from(http::Request::from_target("GET", "/api/x?cursor=" + http::encode_cursor({"only-one"})));
  EXPECT_THROW(page.after_clause({"created_at", "id"}, http::SortOrder::descending), http::Problem);
}

class KeysetPages : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("morvantile-paging-" + std::to_string(::getpid()));
    database = std::make_unique<TestDatabase>(folder);
    store = database->open();
    store->transaction([](store::Tx& tx) {
      tx.exec_script("CREATE TABLE items (account_id TEXT NOT NULL, id TEXT NOT NULL, created_at TEXT NOT NULL)");
      // Seven items of one account, two sharing an instant; one of another account.
      const char* rows[][3] = {{"a", "i1", "2026-01-01T00:00:01.000Z"}, {"a", "i2", "2026-01-01T00:00:02.000Z"},
                               {"a", "i3", "2026-01-01T00:00:03.000Z"}, {"a", "i4", "2026-01-01T00:00:03.000Z"},
                               {"a", "i5", "2026-01-01T00:00:05.000Z"}, {"a", "i6", "2026-01-01T00:00:06.000Z"},
                               {"a", "i7", "2026-01-01T00:00:07.000Z"}, {"b", "x1", "2026-01-01T00:00:04.000Z"}};
      for (auto& row : rows)
        tx.exec("INSERT INTO items (account_id, id, created_at) VALUES (:a, :id, :at)",
                {{"a", row[0]}, {"id", row[1]}, {"at", row[2]}});
    });
  }
  void TearDown() override {
    store.reset();
    database.reset();
    std::filesystem::remove_all(folder);
  }

  nlohmann::json page(const std::string& query) {
    auto request = PageRequest::from(http::Request::from_target("GET", "/api/items" + query));
    return store->read([&](store::Tx& tx) {
      store::AccountScope scope(tx, "a");
      auto rows = scope.query("SELECT id, created_at FROM items WHERE account_id = :account" +
                                  request.after_clause({"created_at", "id"}, http::SortOrder::descending) +
                                  " ORDER BY created_at DESC, id DESC LIMIT :limit",
                              request.params());
      nlohmann::json items = nlohmann::json::array();
      for (const auto& row : rows) items.push_back({{"id", row.text("id")}, {"createdAt", row.text("created_at")}});
      return request.answer(items, [](const nlohmann::json& item) {
        return nlohmann::json::array({item["createdAt"], item["id"]});
      });
    });
  }

  std::filesystem::path folder;
  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<store::Store> store;
};

TEST_F(KeysetPages, WalkEveryItemOnceNewestFirst) {
  std::vector<std::string> seen;
  std::string query = "?limit=3";
  int pages = 0;
  while (true) {
    auto body = page(query);
    ++pages;
    for (const auto& item : body["items"]) seen.push_back(item["id"]);
    if (body["nextCursor"].is_null()) break;
    query = "?limit=3&cursor=" + body["nextCursor"].get<std::string>();
    ASSERT_LT(pages, 10) << "paging does not end";
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"i7", "i6", "i5", "i4", "i3", "i2", "i1"}));
  EXPECT_EQ(pages, 3);
}

TEST_F(KeysetPages, AnExactlyFullLastPageHasNoNextCursor) {
  auto body = page("?limit=7");
  EXPECT_EQ(body["items"].size(), 7u);
  EXPECT_TRUE(body["nextCursor"].is_null());
  auto first = page("?limit=6");
  EXPECT_FALSE(first["nextCursor"].is_null());
}

}  // namespace
