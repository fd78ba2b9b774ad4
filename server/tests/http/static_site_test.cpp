// The web application's files: content types, `_headers` rules, the
// single-page fallback, and refusal of paths that leave the root.
#include "http/problem.hpp"
#include "http/static_site.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace morvantile::http;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class StaticSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("morvantile-site-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base);
    root = base / "dist";
    write(root / "index.html", "<!doctype html>entry");
    write(root / "assets" / "app-1234.js", "console.log(1)");
    write(root / "sw.js", "self");
    write(root / "manifest.webmanifest", "{}");
    write(root / "brand" / "icon.svg", "<svg/>");
    write(root / "_headers",
          "# caching\n"
          "/assets/*\n"
          "  Cache-Control: public, max-age=31536000, immutable\n"
          "/sw.js\n"
          "  Cache-Control: no-cache\n"
          "/manifest.webmanifest\n"
          "  Cache-Control: no-cache\n"
          "  Content-Type: application/manifest+json\n"
          "/*\n"
          "  X-Frame-Options: DENY\n"
          "https://other.example/*\n"
          "  X-Other: yes\n");
    write(base / "outside.txt", "private");
    fs::create_symlink(base / "outside.txt", root / "leak.txt");
    fs::create_directory_symlink(base, root / "up");
  }
  void TearDown() override { fs::remove_all(base); }

  Response get(const std::string& target) const {
    StaticSite site(root);
    Request request = Request::from_target("GET", target);
    return site.serve(request);
  }
  int status_of(const std::string& target) const {
    try {
      return get(target).status;
    } catch (const Problem& problem) {
      return problem.status();
    }
  }

  fs::path base, root;
};

TEST_F(StaticSiteTest, ServesFilesWithTheirTypesAndRules) {
  struct Case { const char* path; const char* type; const char* cache; };
  for (auto c : {Case{"/assets/app-1234.js", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable"},
                 Case{"/sw.js", "text/javascript; charset=utf-8", "no-cache"},
                 Case{"/manifest.webmanifest", "application/manifest+json", "no-cache"},
                 Case{"/brand/icon.svg", "image/svg+xml", ""}}) {
    Response response = get(c.path);
    EXPECT_EQ(response.status, 200) << c.path;
    EXPECT_EQ(response.header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(response.header_value("Cache-Control").value_or(""), c.cache) << c.path;
    EXPECT_EQ(response.header_value("X-Frame-Options"), "DENY") << c.path;
    EXPECT_FALSE(response.header_value("X-Other")) << "a rule for another host applied";
  }
}

TEST_F(StaticSiteTest, UnknownPagesGetTheEntryPageButMissingAssetsDoNot) {
  for (const char* path : {"/", "/notes/abc", "/login?next=%2Fnotes", "/account/settings/"}) {
    Response response = get(path);
    EXPECT_EQ(response.status, 200) << path;
    EXPECT_EQ(response.body, "<!doctype html>entry") << path;
    EXPECT_EQ(response.header_value("Content-Type"), "text/html; charset=utf-8");
  }
  EXPECT_EQ(status_of("/assets/missing-9999.js"), 404);
  EXPECT_EQ(status_of("/_headers"), 200) << "the rules file itself falls back to the entry page";
  EXPECT_EQ(get("/_headers").body, "<!doctype html>entry");
}

TEST_F(StaticSiteTest, RefusesPathsThatLeaveTheRoot) {
  struct Case { const char* target; int status; };
  for (auto c : {Case{"/../outside.txt", 400}, Case{"/assets/../../outside.txt", 400}, Case{"/%2e%2e/outside.txt", 400},
                 Case{"/assets/%2e%2e%2f%2e%2e%2foutside.txt", 400}, Case{"/a%5c..%5coutside.txt", 400},
                 Case{"/leak.txt", 404}, Case{"/up/outside.txt", 404}, Case{"/x%00y", 400}}) {
    EXPECT_EQ(status_of(c.target), c.status) << c.target;
  }
}

TEST_F(StaticSiteTest, AnswersNotModifiedForTheSameTag) {
  Response first = get("/sw.js");
  auto tag = first.header_value("ETag");
  ASSERT_TRUE(tag);
  StaticSite site(root);
  Request request = Request::from_target("GET", "/sw.js");
  request.headers.emplace("If-None-Match", *tag);
  Response again = site.serve(request);
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
}

TEST(HeaderRulePatterns, MatchSplatsAndPlaceholders) {
  struct Case { const char* pattern; const char* path; bool matches; };
  for (auto c : {Case{"/assets/*", "/assets/a/b.js", true}, Case{"/assets/*", "/assetsx/a.js", false},
                 Case{"/*", "/", true}, Case{"/sw.js", "/sw.js", true}, Case{"/sw.js", "/sw.jsx", false},
                 Case{"/docs/:page", "/docs/intro", true}, Case{"/docs/:page", "/docs/intro/more", false},
                 Case{"/*.html", "/a/b.html", true}})
    EXPECT_EQ(path_matches_pattern(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

}  // namespace
