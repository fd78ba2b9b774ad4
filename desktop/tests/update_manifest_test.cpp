#include "updates/update_manifest.h"

#include <gtest/gtest.h>

#include "updates/installation.h"
#include "updates/update_error.h"

namespace morvantile::updates {
namespace {

std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const UpdateError& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(UpdateManifest, ChoosesThePlatformEntryByKindThenPlainKey) {
  const std::string both = R"({"version":"0.2.8","platforms":{
      "linux-x86_64-appimage":{"url":"https://u/app.AppImage","signature":"sa"},
      "linux-x86_64":{"url":"https://u/plain","signature":"sp"},
      "windows-x86_64":{"url":"https://u/setup.exe","signature":"sw"}}})";
  const std::string plain_only = R"({"version":"0.2.8","platforms":{
      "linux-x86_64":{"url":"https://u/plain","signature":"sp"}}})";
  const std::string no_platforms = R"({"version":"0.2.8","url":"https://u/single","signature":"ss"})";
  struct Case {
    const std::string* manifest;
    BundleKind kind;
    const char* url;
  } cases[] = {
      {&both, BundleKind::appimage, "https://u/app.AppImage"},
      {&both, BundleKind::deb, "https://u/plain"},
      {&plain_only, BundleKind::appimage, "https://u/plain"},
      {&plain_only, BundleKind::rpm, "https://u/plain"},
      {&no_platforms, BundleKind::deb, "https://u/single"},
  };
  for (const auto& c : cases) {
    auto entry = choose_platform(parse_manifest(*c.manifest), platform_keys(c.kind));
    EXPECT_EQ(entry.url, c.url) << bundle_kind_name(c.kind);
  }
  EXPECT_EQ(choose_platform(parse_manifest(both), platform_keys(BundleKind::appimage)).signature, "sa");
}

TEST(UpdateManifest, NamesTheKeysTriedAndThePlatformsWhenNoEntryFits) {
  auto manifest = parse_manifest(R"({"version":"0.2.8","platforms":{"darwin-aarch64":{"url":"https://u/m","signature":"s"}}})");
  auto text = error_of([&] { choose_platform(manifest, platform_keys(BundleKind::deb)); });
  EXPECT_NE(text.find("`linux-x86_64-deb`, `linux-x86_64`"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"darwin-aarch64":{"signature":"s","url":"https://u/m"}})"), std::string::npos) << text;
}

TEST(UpdateManifest, ReadsVersionOrNameNotesAndDate) {
  auto full = parse_manifest(
      R"({"version":"v0.3.0-rc.1","notes":"Faster notes","pub_date":"2026-12-01T10:00:00.5+01:00","url":"https://u/p","signature":"s"})");
  EXPECT_EQ(full.version_text, "v0.3.0-rc.1");
  EXPECT_EQ(full.version.text(), "0.3.0-rc.1");
  EXPECT_EQ(full.notes, "Faster notes");
  EXPECT_EQ(full.pub_date, "2026-12-01T10:00:00.5+01:00");
  auto named = parse_manifest(R"({"name":"0.2.9","url":"https://u/p","signature":"s"})");
  EXPECT_EQ(named.version.text(), "0.2.9");
  EXPECT_EQ(named.notes, "");
}

TEST(UpdateManifest, RefusesDocumentsOfAnotherShape) {
  struct Case {
    const char* body;
    const char* error;
  } cases[] = {
      {"<html>oops</html>", "not valid JSON"},
      {R"(["0.2.8"])", "not a JSON object"},
      {R"({"url":"https://u/p","signature":"s"})", "missing field `name`"},
      {R"({"version":8,"url":"https://u/p","signature":"s"})", "field `version` is not a string"},
      {R"({"version":"latest","url":"https://u/p","signature":"s"})", "`latest` is not a semantic version"},
      {R"({"version":"0.2.8","signature":"s"})", "missing field `url`"},
      {R"({"version":"0.2.8","url":"https://u/p"})", "missing field `signature`"},
      {R"({"version":"0.2.8","platforms":[]})", "field `platforms` is not an object"},
      {R"({"version":"0.2.8","notes":["a"],"url":"https://u/p","signature":"s"})", "field `notes` is not a string"},
      {R"({"version":"0.2.8","pub_date":"yesterday","url":"https://u/p","signature":"s"})", "not an RFC 3339 time"},
  };
  for (const auto& c : cases) {
    auto text = error_of([&] { parse_manifest(c.body); });
    EXPECT_NE(text.find(c.error), std::string::npos) << c.body << " -> " << text;
  }
  auto manifest = parse_manifest(R"({"version":"0.2.8","platforms":{"linux-x86_64":{"url":"https://u/p"}}})");
  auto text = error_of([&] { choose_platform(manifest, platform_keys(BundleKind::deb)); });
  EXPECT_NE(text.find("missing field `signature` of platform `linux-x86_64`"), std::string::npos) << text;
}

TEST(Installation, AppImageVariableFirstThenBuiltKind) {
  auto appimage = detect_installation("/opt/Morvantile.AppImage", "deb");
  EXPECT_EQ(appimage.kind, BundleKind::appimage);
  EXPECT_EQ(appimage.appimage_path, "/opt/Morvantile.AppImage");
  EXPECT_EQ(detect_installation(nullptr, "deb").kind, BundleKind::deb);
  EXPECT_EQ(detect_installation("", "rpm").kind, BundleKind::rpm);
  EXPECT_NE(error_of([] { detect_installation(nullptr, ""); }).find("can't tell how this copy was installed"),
            std::string::npos);
  EXPECT_NE(error_of([] { detect_installation(nullptr, "appimage"); }).find("unknown package kind"),
            std::string::npos);
  EXPECT_NE(error_of([] { detect_installation(nullptr, "snap"); }).find("unknown package kind \"snap\""),
            std::string::npos);
}

}  // namespace
}  // namespace morvantile::updates
