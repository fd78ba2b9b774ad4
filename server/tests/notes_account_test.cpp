// Notes belong to one account: another account can neither read nor change
// them; they go out in the account export as Markdown in their folders, and
// they go with the account when it is deleted.
#include "notes_fixture.hpp"
#include "store/store.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace morvantile::testing {
namespace {

using nlohmann::json;

std::string id_of(const json& entity) { return entity["id"]; }

TEST(NotesAccount, AnotherAccountNeitherReadsNorChangesNotes) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  const auto folder = id_of(make_folder(*ann, "Private"));
  auto note = make_note(*ann, "Secret", folder);
  note = expect_status(save(*ann, note, {{"body", "ann only"}, {"tags", {"mine"}}}), 200);
  const auto trashed = id_of(make_note(*ann, "Trashed"));
  ASSERT_EQ(ann->del("/api/notes/" + trashed).status, 204);
  const auto tag = id_of(expect_status(ann->get("/api/note-tags"), 200)["items"][0]);
  const auto bobs_folder = id_of(make_folder(*bob, "Bob's"));
  const std::string n = "/api/notes/" + id_of(note), f = "/api/note-folders/" + folder;

  struct Case {
    std::string method, path;
    json body;
    long status;
  };
  const std::vector<Case> cases = {
      {"GET", n, nullptr, 404},
      {"PATCH", n, {{"version", 2}, {"body", "bob was here"}}, 404},
      {"DELETE", n, nullptr, 404},
      {"POST", "/api/notes/" + trashed + "/restore", json::object(), 404},
      {"DELETE", "/api/notes/" + trashed + "/purge", nullptr, 404},
      {"PATCH", f, {{"name", "Mine now"}}, 404},
      {"POST", f + "/move", {{"parentId", bobs_folder}}, 404},
      {"DELETE", f, nullptr, 404},
      {"POST", "/api/note-folders/" + bobs_folder + "/move", {{"parentId", folder}}, 400},
      {"POST", "/api/notes", {{"folderId", folder}}, 400},
      {"POST", "/api/notes", {{"templateId", id_of(note)}}, 400},
      {"POST", "/api/note-folders", {{"name", "Inside"}, {"parentId", folder}}, 400},
      {"GET", "/api/notes/children?folderId=" + folder, nullptr, 404},
      {"PATCH", "/api/note-tags/" + tag, {{"name", "bobs"}}, 404},
      {"DELETE", "/api/note-tags/" + tag, nullptr, 404},
  };
  for (const auto& c : cases) {
    auto answer = bob->request(c.method, c.path, c.body.is_null() ? "" : c.body.dump(),
                               c.body.is_null() ? "" : "application/json");
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path << ": " << answer.body;
  }
  ASSERT_EQ(bob->del("/api/notes/trash").status, 204);

  auto bobs_tree = expect_status(bob->get("/api/notes/tree"), 200);
  EXPECT_EQ(bobs_tree["notes"], json::array());
  EXPECT_EQ(bobs_tree["folders"].size(), 1u);
  EXPECT_EQ(expect_status(bob->get("/api/note-tags"), 200)["items"], json::array());
  EXPECT_EQ(expect_status(bob->get("/api/notes/trash"), 200)["items"], json::array());
  EXPECT_EQ(expect_status(ann->get(n), 200), note);
  EXPECT_EQ(expect_status(ann->get("/api/notes/trash"), 200)["items"].size(), 1u);
  EXPECT_EQ(expect_status(ann->get("/api/notes/tree"), 200)["folders"][0]["name"], "Private");
}

TEST(NotesAccount, TheExportHoldsNotesAsMarkdownInTheirFolders) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto projects = id_of(make_folder(*ann, "Projects"));
  const auto year = id_of(make_folder(*ann, "2026", projects));
  auto plan = make_note(*ann, "Plan", year);
  expect_status(save(*ann, plan, {{"body", "# Plan\n\nShip it."}, {"tags", {"work"}}}), 200);
  make_note(*ann, "a/b: ../c?");
  make_note(*ann, "..");
  make_note(*ann, "");
  make_note(*ann, "", projects);
  make_note(*ann, "", projects);
  ASSERT_EQ(ann->del("/api/notes/" + id_of(make_note(*ann, "Old"))).status, 204);
  const auto archive = id_of(make_folder(*ann, "Archive"));
  make_note(*ann, "Inside", id_of(make_folder(*ann, "Sub", archive)));
  ASSERT_EQ(ann->del("/api/note-folders/" + archive).status, 204);

  auto entries = exported(server, *ann);
  std::set<std::string> notes;
  for (const auto& [name, text] : entries)
    if (name.rfind("notes", 0) == 0) notes.insert(name);
  EXPECT_EQ(notes, (std::set<std::string>{
                       "notes/Projects/2026/Plan.md",
                       "notes/a_b_ .._c_.md",
                       "notes/Untitled.md",
                       "notes/Untitled (2).md",  // ".." names nothing
                       "notes/Projects/Untitled.md",
                       "notes/Projects/Untitled (2).md",
                       "notes-trash/Old.md",
                       "notes-trash/Archive/Sub/Inside.md",
                   }));
  const auto& markdown = entries["notes/Projects/2026/Plan.md"];
  EXPECT_NE(markdown.find("title: \"Plan\"\n"), std::string::npos) << markdown;
  EXPECT_NE(markdown.find("tags: [\"work\"]\n"), std::string::npos) << markdown;
  const std::string ending = "\n---\n# Plan\n\nShip it.";
  EXPECT_EQ(markdown.substr(markdown.size() - ending.size()), ending) << markdown;
  EXPECT_NE(entries["notes-trash/Old.md"].find("deleted: "), std::string::npos);
}

TEST(NotesAccount, DeletingTheAccountRemovesItsNotes) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  const std::string ann_id = expect_status(ann->get("/api/account"), 200)["account"]["id"];
  const auto folder = id_of(make_folder(*ann, "Work"));
  auto note = make_note(*ann, "Plan", folder);
  expect_status(save(*ann, note, {{"tags", {"work"}}}), 200);
  ASSERT_EQ(ann->del("/api/note-folders/" + folder).status, 204);
  make_note(*bob, "Bob's plan");

  auto deleted = ann->request("DELETE", "/api/account", json({{"confirmEmail", "ann@example.com"}}).dump(),
                              "application/json");
  ASSERT_EQ(deleted.status, 204) << deleted.body;
  auto store = store::Store::open(server.database_url(), 1);
  store->read([&](store::Tx& tx) {
    for (const char* table : {"notes", "note_folders", "note_tags"}) {
      auto left = tx.query_one(std::string("SELECT COUNT(*) AS n FROM ") + table + " WHERE account_id = :id", {{"id", ann_id}});
      EXPECT_EQ(left->integer("n"), 0) << table;
    }
    EXPECT_EQ(tx.query_one("SELECT COUNT(*) AS n FROM note_tag_links")->integer("n"), 0);
  });
  EXPECT_EQ(expect_status(bob->get("/api/notes/tree"), 200)["notes"].size(), 1u);
}

}  // namespace
}  // namespace morvantile::testing
