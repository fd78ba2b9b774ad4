// The tree: the snapshot, folder listings in every order with paging, and the
// expanded listing that opens chains of single folders.
#include "notes_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Fetches one page of a folder's children and hands back its parsed body. The query is joined on
// as it stands, so callers pass it in URL form without a leading question mark.
json listing(HttpClient& client, const std::string& query) {
  return expect_status(client.get("/api/notes/children?" + query), 200);
}

// Runs every case twice against the same expected list, once in a single page and once through
// cursors, so a cursor that skips or repeats an item fails even when the order itself is right.
// The names mix upper and lower case on purpose: plain byte order would put "Banana" before
// "apple", while the cases expect Alpha, apple, Banana, beta, Cherry.
TEST(NotesTree, ListingsFollowEveryOrderAndPageThroughAll) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // Made in this order, a few milliseconds apart so creation times differ.
  std::map<std::string, json> made;
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); };
  // The comma binds looser than the assignment, so each item is fully made before its pause
  // starts.
  made["beta"] = make_folder(*ann, "beta"), pause();
  made["Cherry"] = make_note(*ann, "Cherry"), pause();
  made["Alpha"] = make_folder(*ann, "Alpha"), pause();
  made["apple"] = make_note(*ann, "apple"), pause();
  made["Banana"] = make_note(*ann, "Banana"), pause();
  // Cherry becomes the most recently modified.
  expect_status(save(*ann, made["Cherry"], {{"body", "ripe"}}), 200);

  // With folders_first set, the order applies within the folders and then within the notes:
  // name_desc gives beta, Alpha and only then Cherry, Banana, apple.
  struct Case {
    std::string order;
    bool folders_first;
    std::vector<std::string> expected;
  };
  // Cherry tells the two time orders apart. It was the first note made, so it comes last in
  // created_desc with folders first, but the later save brings it to the front of modified_desc.
  const std::vector<Case> cases = {
      {"name_asc", true, {"Alpha", "beta", "apple", "Banana", "Cherry"}},
      {"name_desc", true, {"beta", "Alpha", "Cherry", "Banana", "apple"}},
      {"name_asc", false, {"Alpha", "apple", "Banana", "beta", "Cherry"}},
      {"name_desc", false, {"Cherry", "beta", "Banana", "apple", "Alpha"}},
      {"created_asc", false, {"beta", "Cherry", "Alpha", "apple", "Banana"}},
      {"created_desc", true, {"Alpha", "beta", "Banana", "apple", "Cherry"}},
      {"modified_desc", false, {"Cherry", "Banana", "apple", "Alpha", "beta"}},
      {"modified_asc", true, {"beta", "Alpha", "apple", "Banana", "Cherry"}},
  };
  for (const auto& c : cases) {
    const std::string query = "order=" + c.order + "&foldersFirst=" + (c.folders_first ? "true" : "false");
    EXPECT_EQ(labels(listing(*ann, query + "&limit=100")), c.expected) << query;
    // Pages of two give the same sequence.
    std::vector<std::string> paged;
    std::string cursor;
    // Five items in pages of two need three pages, so ten is only a bound that keeps a listing
    // whose cursor never becomes null from looping forever.
    for (int page = 0; page < 10; ++page) {
      // The first request carries no cursor at all, and later ones repeat the order and folder
      // setting beside it. The cursor is put into the URL unescaped, so it has to consist of
      // characters a query can hold.
      auto answer = listing(*ann, query + "&limit=2" + (cursor.empty() ? "" : "&cursor=" + cursor));
      EXPECT_LE(answer["items"].size(), 2u);
      for (const auto& label : labels(answer)) paged.push_back(label);
      if (answer["nextCursor"].is_null()) break;
      cursor = answer["nextCursor"];
    }
    EXPECT_EQ(paged, c.expected) << query << " in pages of two";
  }

  // Items carry what the tree shows.
  auto first = listing(*ann, "order=name_asc&foldersFirst=true&limit=100")["items"];
  // Whole objects are compared, so a member too many fails as well as one missing. A parent at the
  // top level is an explicit null. Index 2 below is the first note, after the two folders.
  EXPECT_EQ(first[0], json({{"kind", "folder"}, {"id", made["Alpha"]["id"]}, {"name", "Alpha"}, {"parentId", nullptr}}));
  EXPECT_EQ(first[2], json({{"kind", "note"}, {"id", made["apple"]["id"]}, {"title", "apple"}, {"folderId", nullptr}}));
}

TEST(NotesTree, SnapshotAndListingsLeaveTheTrashOut) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string work = make_folder(*ann, "Work")["id"];
  auto plan = make_note(*ann, "Plan", work);
  // The answer replaces the first record because the snapshot is compared with the state after
  // this save: version 2 and the newer update time.
  plan = expect_status(save(*ann, plan, {{"tags", {"todo"}}, {"aliases", {"Roadmap"}}}), 200);
  auto gone = make_note(*ann, "Gone", work);
  const std::string old = make_folder(*ann, "Old", work)["id"];
  // Both deletions are asserted, since the checks below would say nothing about the trash if
  // either had failed.
  ASSERT_EQ(ann->del("/api/notes/" + gone["id"].get<std::string>()).status, 204);
  ASSERT_EQ(ann->del("/api/note-folders/" + old).status, 204);

  auto tree = expect_status(ann->get("/api/notes/tree"), 200);
  EXPECT_EQ(tree["folders"], json::array({{{"id", work}, {"name", "Work"}, {"parentId", nullptr}}}));
  ASSERT_EQ(tree["notes"].size(), 1u);
  EXPECT_EQ(tree["notes"][0], json({{"id", plan["id"]}, {"title", "Plan"}, {"folderId", work}, {"version", 2},
                                    {"aliases", {"Roadmap"}}, {"tags", {"todo"}}, {"createdAt", plan["createdAt"]},
                                    {"updatedAt", plan["updatedAt"]}}));
  // Neither order nor limit is given here, so this also shows that both may be left out.
  EXPECT_EQ(labels(listing(*ann, "folderId=" + work)), std::vector<std::string>{"Plan"});
}

// Each summary is the note's own record cut to the summary's members, with
// its tags in the note's order, nothing of another account or of the trash,
// and text escaped exactly as the JSON library writes it.
TEST(NotesTree, SnapshotSummariesMatchTheNotes) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  const std::string work = make_folder(*ann, "Work \"2026\"")["id"];
  std::vector<json> live;
  // The title mixes characters that JSON text treats differently: quotes, a backslash and a tab
  // with short escapes, a control character with a numeric one, and letters and an emoji beyond
  // ASCII.
  auto tricky = make_note(*ann, "Say \"hi\" \\ then\ttab, ünïcödé 🙂\u0001", work);
  live.push_back(expect_status(save(*ann, tricky, {{"tags", {"zeta", "alpha", "mid"}}, {"aliases", {"A \"one\"", "B"}}}), 200));
  live.push_back(expect_status(save(*ann, make_note(*ann, "Plain"), {{"tags", {"alpha"}}}), 200));
  // This note is never saved again, so it covers a summary for which no tags or aliases were
  // given.
  live.push_back(make_note(*ann, "Bare", work));
  // Tags given again in another order keep the newer order.
  auto reordered = expect_status(save(*ann, make_note(*ann, "Reordered"), {{"tags", {"mid", "zeta"}}}), 200);
  live.push_back(expect_status(save(*ann, reordered, {{"tags", {"zeta", "mid"}}}), 200));
  auto trashed = expect_status(save(*ann, make_note(*ann, "Trashed", work), {{"tags", {"zeta", "alpha"}}}), 200);
  ASSERT_EQ(ann->del("/api/notes/" + trashed["id"].get<std::string>()).status, 204);
  // Bob's note shares its title and one tag with a note of Ann's, so a snapshot that mixed
  // accounts by either would show it.
  expect_status(save(*bob, make_note(*bob, "Plain"), {{"tags", {"alpha", "bobs"}}}), 200);

  auto answer = ann->get("/api/notes/tree");
  ASSERT_EQ(answer.status, 200);
  // Parsing and writing again must give the same bytes. The ordered type keeps members as they
  // arrived, where the plain one would sort them, so this compares escaping and spacing and not
  // member order. A plain dump is compact, so the body may hold no extra whitespace.
  EXPECT_EQ(nlohmann::ordered_json::parse(answer.body).dump(), answer.body);
  auto tree = answer.json();
  EXPECT_EQ(tree["folders"], json::array({{{"id", work}, {"name", "Work \"2026\""}, {"parentId", nullptr}}}));

  // The snapshot lists notes by id, while the vector is in the order of creation.
  std::sort(live.begin(), live.end(), [](const json& a, const json& b) { return a["id"] < b["id"]; });
  json expected = json::array();
  for (const auto& note : live) {
    // Each note is read again, so the summary is held against what the server now stores and not
    // against the answer of an earlier save.
    const auto stored = expect_status(ann->get("/api/notes/" + note["id"].get<std::string>()), 200);
    json summary;
    for (const char* member : {"id", "title", "folderId", "version", "aliases", "tags", "createdAt", "updatedAt"})
      summary[member] = stored[member];
    expected.push_back(summary);
  }
  EXPECT_EQ(tree["notes"], expected);
}

TEST(NotesTree, ExpandedListingsOpenChainsOfSingleFolders) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // projects / 2026 / autumn (a chain), and inbox with two subfolders.
  const std::string projects = make_folder(*ann, "projects")["id"];
  const std::string year = make_folder(*ann, "2026", projects)["id"];
  const std::string autumn = make_folder(*ann, "autumn", year)["id"];
  make_note(*ann, "kickoff", autumn);
  const std::string inbox = make_folder(*ann, "inbox")["id"];
  make_folder(*ann, "a", inbox);
  make_folder(*ann, "b", inbox);

  struct Case {
    std::string folder;  // "" for the top level
    // Folder ids in the order their pages arrive, the asked folder first, with "" standing for a
    // null id.
    std::vector<std::string> sent;
  };
  // A folder is followed only while its single child is a folder. The chain from projects stops at
  // autumn, which holds just a note, and inbox stops at once because it has two subfolders.
  const std::vector<Case> cases = {
      {"", {""}},                       // two folders at the top: nothing along
      {projects, {projects, year, autumn}},
      {year, {year, autumn}},
      {inbox, {inbox}},
  };
  for (const auto& c : cases) {
    auto answer = expect_status(
        ann->get("/api/notes/children/expanded?order=name_asc&foldersFirst=true&limit=100" +
                 (c.folder.empty() ? "" : "&folderId=" + c.folder)),
        200);
    std::vector<std::string> sent;
    for (const auto& entry : answer) {
      sent.push_back(entry["folderId"].is_null() ? "" : entry["folderId"].get<std::string>());
      // Each page is the folder's own first page.
      std::string query = "order=name_asc&foldersFirst=true&limit=100";
      if (!entry["folderId"].is_null()) query += "&folderId=" + entry["folderId"].get<std::string>();
      // A page sent along must equal what the plain listing gives for the same folder, order and
      // limit, its cursor included.
      EXPECT_EQ(entry["page"], listing(*ann, query));
    }
    EXPECT_EQ(sent, c.sent) << "asked " << c.folder;
  }
  // Entry 0 is the asked folder's page, so entry 1 is that of autumn, the one folder inside it.
  EXPECT_EQ(labels(expect_status(ann->get("/api/notes/children/expanded?folderId=" + year), 200)[1]["page"]),
            std::vector<std::string>{"kickoff"});
}

TEST(NotesTree, ListingParametersAreChecked) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  struct Case {
    std::string query;
    long status;
    std::vector<std::string> fields;
  };
  // A well-formed folder id that names nothing is a 404 without field errors, whereas text that is
  // no id is a 400 on folderId.
  const std::vector<Case> cases = {
      {"order=size", 400, {"order"}},
      {"foldersFirst=yes", 400, {"foldersFirst"}},
      {"limit=0", 400, {"limit"}},
      {"cursor=bm9wZQ", 400, {"cursor"}},
      {"folderId=00000000-0000-4000-8000-000000000000", 404, {}},
      {"folderId=nope", 400, {"folderId"}},
  };
  for (const auto& c : cases) {
    // Both routes have to refuse the same parameters in the same way.
    for (const std::string path : {"/api/notes/children?", "/api/notes/children/expanded?"}) {
      auto answer = ann->get(path + c.query);
      EXPECT_EQ(answer.status, c.status) << path << c.query << ": " << answer.body;
      EXPECT_EQ(error_fields(answer), c.fields) << path << c.query;
    }
  }
}

}  // namespace
}  // namespace morvantile::testing
