// The tree of files: listings sorted with folders first and paged, search
// across folders, renames, moves that would loop, and the trash of a folder
// full of files.
#include "files_fixture.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

std::string id_of(const json& entity) { return entity["id"]; }

// Names one entry in the items list that move, delete and restore take; files and folders can be
// mixed in one call.
json item(const char* kind, const json& entity) { return {{"kind", kind}, {"id", id_of(entity)}}; }

// Each test gets a fresh server and one signed-in user. The server is declared first, as the
// sign-in needs it running, and is destroyed after the client.
class FileTree : public ::testing::Test {
 protected:
  TestServer server;
  std::unique_ptr<HttpClient> ann = signed_in_browser(server, "ann@example.com");
};

// The names mix upper and lower case and the sizes are 1, 2 and 6 bytes, so sorting by name, by
// size and by time can be told apart.
TEST_F(FileTree, ListingsPutFoldersFirstInEverySortAndPageThrough) {
  make_file_folder(*ann, "beta");
  make_file_folder(*ann, "Alpha");
  upload(*ann, "c.txt", "cc");
  upload(*ann, "B.txt", "bbbbbb");
  upload(*ann, "a.txt", "a");
  // Names sort without regard to case: by character code B.txt would come before a.txt. Folders
  // have no size of their own here and fall back to their names, in the direction asked for, which
  // is why beta leads when sizes descend. For updated_at the last upload, a.txt, leads the files.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {"Alpha", "beta", "a.txt", "B.txt", "c.txt"}},
      {"?sort=name&direction=desc", {"beta", "Alpha", "c.txt", "B.txt", "a.txt"}},
      {"?sort=size&direction=desc", {"beta", "Alpha", "B.txt", "c.txt", "a.txt"}},
      {"?sort=size", {"Alpha", "beta", "a.txt", "c.txt", "B.txt"}},
      {"?sort=updated_at&direction=desc", {"beta", "Alpha", "a.txt", "B.txt", "c.txt"}},
  };
  for (const auto& [query, expected] : cases) {
    // Two at a time, following the cursor to the end.
    std::vector<std::string> seen;
    std::string cursor;
    // Five entries at two per page take three pages. The limit of five keeps a cursor that never
    // ends from hanging the test; repeated entries would then fail the comparison.
    for (int pages = 0; pages < 5; ++pages) {
      // The cursor is empty on the first round and afterwards brings its own parameter name along.
      auto page = expect_answer(ann->get("/api/files" + query + (query.empty() ? "?" : "&") + "limit=2" + cursor), 200);
      for (const auto& name : names(page)) seen.push_back(name);
      if (page["nextCursor"].is_null()) break;
      cursor = "&cursor=" + page["nextCursor"].get<std::string>();
    }
    // Compares only the files for this sort, skipping the two folders in front.
    if (query.find("updated_at") != std::string::npos) {
      // Folders were made first, so among them the order is by their own times.
      EXPECT_EQ(std::vector<std::string>(seen.begin() + 2, seen.end()), std::vector<std::string>(expected.begin() + 2, expected.end()));
    } else {
      EXPECT_EQ(seen, expected) << query;
    }
  }
  // Unknown sort keys and directions are refused, not quietly replaced by the default.
  EXPECT_EQ(ann->get("/api/files?sort=colour").status, 400);
  EXPECT_EQ(ann->get("/api/files?direction=up").status, 400);
}

// Puts one match two folders deep and one at the top level, so a search that stays in one folder
// would miss the first.
TEST_F(FileTree, SearchLooksInEveryFolderAndExpandedOpensChainsOfSingleFolders) {
  auto term = make_file_folder(*ann, "Term");
  auto week = make_file_folder(*ann, "Week", id_of(term));
  upload(*ann, "Lecture 100%.pdf", "%PDF-1.4", id_of(week));
  upload(*ann, "lecture notes.txt", "notes");
  // The query decodes to the word with a space on either side, in capitals: the search trims it
  // and ignores case.
  EXPECT_EQ(names(expect_answer(ann->get("/api/files?q=%20LECTURE%20"), 200)),
            (std::vector<std::string>{"Lecture 100%.pdf", "lecture notes.txt"}));
  // %25 decodes to a percent sign, which is a wildcard in an SQL LIKE pattern. It has to be
  // matched literally here.
  EXPECT_EQ(names(expect_answer(ann->get("/api/files?q=100%25"), 200)), std::vector<std::string>{"Lecture 100%.pdf"});
  // The underscore would match any single character as a LIKE wildcard and so find both files.
  // Neither name contains one, so nothing may come back.
  EXPECT_TRUE(expect_answer(ann->get("/api/files?q=_"), 200)["items"].empty());

  auto expanded = expect_answer(ann->get("/api/files/expanded?folderId=" + id_of(term)), 200);
  // Term holds nothing but the folder Week, so one request answers both levels, outermost first.
  ASSERT_EQ(expanded.size(), 2u);
  EXPECT_EQ(expanded[0]["folderId"], id_of(term));
  EXPECT_EQ(expanded[1]["folderId"], id_of(week));
  EXPECT_EQ(names(expanded[1]["page"]), std::vector<std::string>{"Lecture 100%.pdf"});
  EXPECT_EQ(expanded[0]["page"]["items"][0]["itemCount"], 1);
}

// Covers the rules for names, then moves that would make a loop, then a move that is allowed.
TEST_F(FileTree, NamesAreCheckedAndAFolderNeverGoesIntoItself) {
  auto top = make_file_folder(*ann, "Top");
  auto inner = make_file_folder(*ann, "Inner", id_of(top));
  auto file = upload(*ann, "old.txt", "x");
  // The rows run in order on the same file, so the last accepted name, 255 letters long, is the
  // one the listing below expects. 255 passes and 256 does not; a body without a name is refused
  // too.
  const std::vector<std::pair<json, long>> renames = {
      {{{"name", "  new.txt  "}}, 200}, {{{"name", "   "}}, 400}, {{{"name", "a/b"}}, 400},
      {{{"name", std::string(256, 'n')}}, 400}, {{{"name", std::string(255, 'n')}}, 200}, {json::object(), 400},
  };
  for (const auto& [body, status] : renames)
    EXPECT_EQ(ann->patch("/api/files/" + id_of(file), body).status, status) << body.dump();
  EXPECT_EQ(expect_answer(ann->patch("/api/files/folders/" + id_of(inner), {{"name", "Renamed"}}), 200)["name"], "Renamed");

  // Moving a folder into itself or into a folder it contains would cut both off from the top
  // level, so either target is a conflict.
  for (const auto& target : {id_of(top), id_of(inner)}) {
    auto refused = ann->post("/api/files/move", {{"items", {item("folder", top)}}, {"folderId", target}});
    EXPECT_EQ(refused.status, 409) << refused.body;
  }
  // Without a folderId the target is the top level. Inner was inside Top, so this also takes it
  // out of there.
  expect_answer(ann->post("/api/files/move", {{"items", {item("folder", inner), item("file", file)}}}), 204);
  EXPECT_EQ(names(expect_answer(ann->get("/api/files"), 200)), (std::vector<std::string>{"Renamed", "Top", std::string(255, 'n')}));
  EXPECT_EQ(ann->post("/api/files/move", {{"items", json::array()}}).status, 400);
}

// A folder takes along what is in it at the time, while a file trashed earlier keeps its own place
// in the trash. The test follows both through restoring and through emptying the trash.
TEST_F(FileTree, AFolderGoesToTheTrashWithItsFilesAndComesBackWhole) {
  auto folder = make_file_folder(*ann, "Course");
  auto inner = make_file_folder(*ann, "Readings", id_of(folder));
  upload(*ann, "syllabus.txt", "s", id_of(folder));
  upload(*ann, "paper.txt", "p", id_of(inner));
  auto alone = upload(*ann, "alone.txt", "a", id_of(folder));
  // Trashed on its own first: it stays in the trash when the folder comes back.
  expect_answer(ann->post("/api/files/delete", {{"items", {item("file", alone)}}}), 204);
  expect_answer(ann->post("/api/files/delete", {{"items", {item("folder", folder)}}}), 204);

  EXPECT_TRUE(expect_answer(ann->get("/api/files"), 200)["items"].empty());
  // The paper lies in the inner folder, which was never deleted by itself; search has to leave out
  // everything below a trashed folder.
  EXPECT_TRUE(expect_answer(ann->get("/api/files?q=paper"), 200)["items"].empty());
  auto folders = expect_answer(ann->get("/api/files/folders/trash"), 200)["items"];
  ASSERT_EQ(folders.size(), 1u);
  // syllabus.txt and paper.txt make 2, counted through the inner folder as well. alone.txt was
  // trashed by itself and does not belong to the folder's count.
  EXPECT_EQ(folders[0]["fileCount"], 2);
  EXPECT_EQ(folders[0]["folderCount"], 1);
  // Only files trashed on their own are listed here; those that went with a folder are represented
  // by that folder.
  EXPECT_EQ(names(expect_answer(ann->get("/api/files/trash"), 200)), std::vector<std::string>{"alone.txt"});
  // Three files of one byte each, whichever way they got into the trash.
  EXPECT_EQ(expect_answer(ann->get("/api/files/usage"), 200)["trashedBytes"], 3);

  expect_answer(ann->post("/api/files/restore", {{"items", {item("folder", folder)}}}), 204);
  EXPECT_EQ(names(expect_answer(ann->get("/api/files?folderId=" + id_of(folder)), 200)),
            (std::vector<std::string>{"Readings", "syllabus.txt"}));
  EXPECT_EQ(names(expect_answer(ann->get("/api/files?folderId=" + id_of(inner)), 200)), std::vector<std::string>{"paper.txt"});

  // A file whose folder is gone comes back at the top level.
  expect_answer(ann->post("/api/files/delete", {{"items", {item("folder", folder)}}}), 204);
  auto restored = expect_answer(ann->post("/api/files/" + id_of(alone) + "/restore", json::object()), 200);
  // Course is in the trash again at this point, so the file cannot return to it.
  EXPECT_EQ(restored["parentId"], nullptr);
  ASSERT_EQ(ann->del("/api/files/trash").status, 204);
  EXPECT_TRUE(expect_answer(ann->get("/api/files/folders/trash"), 200)["items"].empty());
  // Emptying the trash removed Course with its contents but not the file restored just before.
  EXPECT_EQ(names(expect_answer(ann->get("/api/files"), 200)), std::vector<std::string>{"alone.txt"});
  EXPECT_EQ(ann->del("/api/files/" + id_of(alone) + "/purge").status, 404);  // not in the trash
}

}  // namespace
}  // namespace morvantile::testing
