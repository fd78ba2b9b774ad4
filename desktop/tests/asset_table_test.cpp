#include "framework/asset_table.h"
#include "framework/content_type.h"
#include "framework/inline_scripts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_files.h"

namespace morvantile::framework {
namespace {

using testing_files::read_text;

std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The table the build packed from the fixture site.
class FixtureTable : public testing::Test {
 protected:
  std::string packed = read_text(FIXTURE_ASSET_TABLE);
  AssetTable table = AssetTable::parse(bytes_of(packed));
};

TEST_F(FixtureTable, AssetsComeBackByteIdentical) {
  for (const char* key : {"/index.html", "/about.html", "/assets/fixture-4f2a.js", "/assets/report.txt"}) {
    const auto* entry = table.find(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(AssetTable::decompress(*entry), read_text(std::string(FIXTURE_SITE_DIR) + key)) << key;
  }
}

struct ResolveCase {
  const char* request;
  const char* key;
};

class Resolve : public FixtureTable, public testing::WithParamInterface<ResolveCase> {};

TEST_P(Resolve, FollowsTheFallbackChain) {
  const auto* entry = table.resolve(GetParam().request);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->key, GetParam().key) << GetParam().request;
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Resolve,
    testing::Values(ResolveCase{"", "/index.html"}, ResolveCase{"/", "/index.html"},
                    ResolveCase{"/index.html", "/index.html"}, ResolveCase{"/about", "/about.html"},
                    ResolveCase{"/about/", "/about.html"}, ResolveCase{"/assets/fixture-4f2a.js", "/assets/fixture-4f2a.js"},
                    ResolveCase{"/notes/6a1f0c1e-2b7d-4a53-9d55-0e8c2f3a9b10", "/index.html"},
                    ResolveCase{"/notes/", "/index.html"}, ResolveCase{"/assets/missing.js", "/index.html"},
                    ResolveCase{"/assets", "/index.html"}, ResolveCase{"assets/report.txt", "/assets/report.txt"}));

TEST_F(FixtureTable, HtmlCarriesTheHashOfEachInlineScriptOnly) {
  const auto* index = table.find("/index.html");
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->script_hashes.size(), 1u);
  EXPECT_EQ(index->script_hashes[0], script_hash("window.fixtureInlineRan = true;"));
  EXPECT_EQ(table.find("/about.html")->script_hashes.size(), 2u);
  EXPECT_TRUE(table.find("/assets/fixture-4f2a.js")->script_hashes.empty());
}

TEST(AssetTableLookup, IndexDirectoriesAndEmptyTables) {
  std::vector<PackedAsset> assets{{"/docs/index.html", {}, 0, std::string("\x3f", 1)},
                                  {"/index.html", {}, 0, std::string("\x3f", 1)}};
  auto packed = AssetTable::pack(assets);
  auto table = AssetTable::parse(bytes_of(packed));
  EXPECT_EQ(table.resolve("/docs")->key, "/docs/index.html");
  EXPECT_EQ(table.resolve("/docs/")->key, "/docs/index.html");
  EXPECT_EQ(AssetTable::decompress(*table.resolve("/docs")), "");

  auto empty_packed = AssetTable::pack({});
  auto empty = AssetTable::parse(bytes_of(empty_packed));
  EXPECT_EQ(empty.resolve("/"), nullptr);
  EXPECT_EQ(empty.resolve("/notes/1"), nullptr);
}

TEST(AssetTableParse, RejectsDamagedTables) {
  std::vector<PackedAsset> assets{{"/index.html", {"sha256-x"}, 3, "abc"}};
  const auto good = AssetTable::pack(assets);
  std::vector<std::pair<const char*, std::string>> damaged{
      {"empty", ""},
      {"wrong magic", "XXXXXXXX" + good.substr(8)},
      {"wrong version", good.substr(0, 8) + std::string("\x02\0\0\0", 4) + good.substr(12)},
      {"truncated", good.substr(0, good.size() - 1)},
      {"trailing data", good + "x"},
      {"huge count", good.substr(0, 12) + std::string("\xff\xff\xff\xff", 4) + good.substr(16)},
      {"key without slash", AssetTable::pack({{"index.html", {}, 0, ""}})},
      {"duplicate key", AssetTable::pack({{"/a", {}, 0, ""}, {"/a", {}, 0, ""}})},
  };
  for (const auto& [name, bytes] : damaged) {
    EXPECT_THROW(AssetTable::parse(bytes_of(bytes)), std::runtime_error) << name;
  }
}

TEST(AssetTableParse, DamagedAssetBytesFailToDecompress) {
  auto packed = AssetTable::pack({{"/a.js", {}, 10, "not brotli"}});
  auto table = AssetTable::parse(bytes_of(packed));
  EXPECT_THROW(AssetTable::decompress(*table.find("/a.js")), std::runtime_error);
}

TEST(AssetTableBuilder, MissingSiteFolderGivesAnEmptyTable) {
  auto out = std::filesystem::temp_directory_path() / "morvantile-empty-site.table";
  auto command = std::string(ASSET_TABLE_BUILDER) + " /nonexistent/site " + out.string() + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto packed = read_text(out);
  EXPECT_EQ(AssetTable::parse(bytes_of(packed)).size(), 0u);
  std::filesystem::remove(out);
}

struct TypeCase {
  const char* key;
  const char* type;
};

class ContentType : public testing::TestWithParam<TypeCase> {};

TEST_P(ContentType, ComesFromTheExtension) { EXPECT_EQ(content_type_for(GetParam().key), GetParam().type); }

INSTANTIATE_TEST_SUITE_P(
    Keys, ContentType,
    testing::Values(TypeCase{"/index.html", "text/html"}, TypeCase{"/assets/app-1a2b.js", "text/javascript"},
                    TypeCase{"/assets/app-1a2b.CSS", "text/css"}, TypeCase{"/data.json", "application/json"},
                    TypeCase{"/brand/logo.svg", "image/svg+xml"}, TypeCase{"/brand/icon-192.png", "image/png"},
                    TypeCase{"/assets/graph-9f.wasm", "application/wasm"},
                    TypeCase{"/assets/inter.woff2", "font/woff2"},
                    TypeCase{"/manifest.webmanifest", "application/manifest+json"},
                    TypeCase{"/_headers", "application/octet-stream"},
                    TypeCase{"/LICENSE", "application/octet-stream"},
                    TypeCase{"/archive.tar.zst", "application/octet-stream"},
                    TypeCase{"/assets.d/file", "application/octet-stream"},
                    TypeCase{"/.hidden", "application/octet-stream"}));

struct ScriptCase {
  const char* name;
  const char* html;
  std::vector<std::string> scripts;
};

TEST(InlineScripts, FindsScriptsWithoutSrc) {
  std::vector<ScriptCase> cases{
      {"plain", "<script>a()</script>", {"a()"}},
      {"module with attributes", "<SCRIPT type=\"module\" data-x='1'>b()</Script >", {"b()"}},
      {"external skipped", "<script src=\"/assets/x.js\"></script><script>c()</script>", {"c()"}},
      {"unquoted src skipped", "<script defer src=/x.js></script>", {}},
      {"src in a value is not src", "<script data-note=\"src=x\">d()</script>", {"d()"}},
      {"whitespace kept", "<script>\n  e();\n</script>", {"\n  e();\n"}},
      {"commented out", "<!-- <script>f()</script> --><script>g()</script>", {"g()"}},
      {"not a script tag", "<scripts>h()</scripts><noscript>i</noscript>", {}},
      {"tag text inside string", "<script>var s = '<script>';</script>", {"var s = '<script>';"}},
      {"unterminated", "<script>j()", {}},
  };
  for (const auto& c : cases) {
    auto found = inline_scripts(c.html);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), c.scripts) << c.name;
  }
}

TEST(InlineScripts, HashIsTheCspSha256Source) {
  // Digest of "alert('Hello, world.');", the standard CSP example.
  EXPECT_EQ(script_hash("alert('Hello, world.');"), "sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng=");
}

}  // namespace
}  // namespace morvantile::framework
