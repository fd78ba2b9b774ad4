// Folders and the notes trash: moves that never make a cycle, nesting of
// any depth, trashing a folder with what is inside, restoring it together, purging and
// emptying the trash.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

#include "notes_fixture.hpp"
#include "store/store.hpp"
#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

std::string id_of(const json& entity) { return entity["id"]; }

json move(HttpClient& client, const std::string& folder, const json& parent) {
  auto answer = client.post("/api/note-folders/" + folder + "/move", {{"parentId", parent}});
  json body = answer.json();
  body["status"] = answer.status;
  return body;
}

TEST(NotesFolders, MovesNeverPutAFolderInsideItself) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto a = id_of(make_folder(*ann, "a"));
  const auto b = id_of(make_folder(*ann, "b", a));
  const auto c = id_of(make_folder(*ann, "c", b));
  const auto other = id_of(make_folder(*ann, "other"));

  struct Case {
    std::string what, folder;
    json parent;
    long status;
    std::string field_code;
  };
  const std::vector<Case> cases = {
      {"into itself", a, a, 400, "cycle"},
      {"into its child", a, b, 400, "cycle"},
      {"into a grandchild", a, c, 400, "cycle"},
      {"into a missing folder", b, "00000000-0000-4000-8000-000000000000", 400, "not_found"},
      {"a missing folder", "00000000-0000-4000-8000-000000000000", other, 404, ""},
  };
  for (const auto& c : cases) {
    auto answer = move(*ann, c.folder, c.parent);
    EXPECT_EQ(answer["status"], c.status) << c.what << ": " << answer.dump();
    if (!c.field_code.empty()) {
      EXPECT_EQ(answer["errors"][0]["field"], "parentId") << c.what;
      EXPECT_EQ(answer["errors"][0]["code"], c.field_code) << c.what;
    }
  }
  auto tree = expect_status(ann->get("/api/notes/tree"), 200);
  for (const auto& folder : tree["folders"])
    if (folder["id"] == a) EXPECT_EQ(folder["parentId"], nullptr) << "a refused move changes nothing";

  EXPECT_EQ(move(*ann, b, other)["parentId"], other);
  EXPECT_EQ(move(*ann, a, c)["parentId"], c) << "a is no longer above c";
  EXPECT_EQ(move(*ann, other, nullptr)["parentId"], nullptr);
  EXPECT_EQ(expect_status(ann->patch("/api/note-folders/" + a, {{"name", "  renamed "}}), 200)["name"], "renamed");
  auto blank = ann->patch("/api/note-folders/" + a, {{"name", "  "}});
  EXPECT_EQ(error_fields(blank), std::vector<std::string>{"name"});
}

TEST(NotesFolders, OpposingMovesAtOnceNeverMakeALoop) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string token = session_token_of(*ann);
  const auto a = id_of(make_folder(*ann, "a"));
  const auto b = id_of(make_folder(*ann, "b"));
  for (int round = 0; round < 5; ++round) {
    std::vector<long> statuses(2);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    const std::vector<std::pair<std::string, std::string>> moves = {{a, b}, {b, a}};
    for (std::size_t i = 0; i < moves.size(); ++i) {
      threads.emplace_back([&, i] {
        HttpClient client(server.base_url());
        client.set_header("Authorization", "Bearer " + token);
        ++ready;
        while (ready < 2) std::this_thread::yield();
        statuses[i] =
            client.post("/api/note-folders/" + moves[i].first + "/move", {{"parentId", moves[i].second}}).status;
      });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1) << "round " << round;
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 400), 1) << "round " << round;
    std::map<std::string, json> parents;
    const auto tree = expect_status(ann->get("/api/notes/tree"), 200);
    for (const auto& folder : tree["folders"]) parents[folder["id"]] = folder["parentId"];
    EXPECT_TRUE(parents[a].is_null() || parents[b].is_null()) << "round " << round;
    ASSERT_EQ(move(*ann, a, nullptr)["status"], 200);
    ASSERT_EQ(move(*ann, b, nullptr)["status"], 200);
  }
}

// A chain this deep is written straight into the store: thousands of
// requests would only slow the test down.
std::vector<std::string> add_folder_chain(const TestServer& server, const std::string& top, int levels) {
  auto store = store::Store::open(server.database_url(), 1);
  std::vector<std::string> chain{top};
  store->transaction([&](store::Tx& tx) {
    const auto account =
        tx.query_one("SELECT account_id FROM note_folders WHERE id = :id", {{"id", top}})->text("account_id");
    const auto now = store::now_text();
    for (int level = 1; level < levels; ++level) {
      const auto id = store::new_uuid();
      const auto name = "level " + std::to_string(level);
      tx.exec(
          "INSERT INTO note_folders (id, account_id, parent_id, name, name_key, created_at, updated_at) "
          "VALUES (:id, :account, :parent, :name, :name, :now, :now)",
          {{"id", id}, {"account", account}, {"parent", chain.back()}, {"name", name}, {"now", now}});
      chain.push_back(id);
    }
  });
  return chain;
}

TEST(NotesFolders, FoldersNestWithoutADepthLimit) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto chain = add_folder_chain(server, id_of(make_folder(*ann, "top")), 3000);
  const auto& top = chain.front();
  const auto& bottom = chain.back();
  const auto below = id_of(make_folder(*ann, "below the bottom", bottom));
  make_note(*ann, "Top note", top);
  const auto deep_note = id_of(make_note(*ann, "Deep note", below));

  EXPECT_EQ(move(*ann, top, bottom)["errors"][0]["code"], "cycle");
  EXPECT_EQ(move(*ann, chain[10], below)["errors"][0]["code"], "cycle");
  EXPECT_EQ(expect_status(ann->get("/api/notes/tree"), 200)["folders"].size(), 3001u);
  auto expanded = expect_status(ann->get("/api/notes/children/expanded?folderId=" + top), 200);
  EXPECT_EQ(expanded[0]["folderId"], top);
  EXPECT_LT(expanded.size(), 100u) << "an expanded listing sends a few levels, not the whole chain";

  // Every folder path in the export stays short enough to unpack; the notes
  // are all there.
  const auto entries = exported(server, *ann);
  EXPECT_EQ(entries.count("notes/top/Top note.md"), 1u);
  std::set<std::string> notes;
  for (const auto& [name, text] : entries) {
    if (name.rfind("notes", 0) != 0) continue;
    EXPECT_LT(name.size(), 3200u);
    notes.insert(name.substr(name.rfind('/') + 1));
    if (name.find("/Deep note.md") != std::string::npos)
      EXPECT_NE(text.find("title: \"Deep note\"\n"), std::string::npos);
  }
  EXPECT_EQ(notes, (std::set<std::string>{"Top note.md", "Deep note.md"}));

  ASSERT_EQ(ann->del("/api/note-folders/" + top).status, 204);
  EXPECT_EQ(expect_status(ann->get("/api/notes/tree"), 200)["folders"], json::array());
  auto trashed = expect_status(ann->get("/api/note-folders/trash"), 200)["items"];
  ASSERT_EQ(trashed.size(), 1u);
  EXPECT_EQ(trashed[0]["folderCount"], 3000);
  EXPECT_EQ(trashed[0]["noteCount"], 2);

  expect_status(ann->post("/api/note-folders/" + top + "/restore", json::object()), 200);
  EXPECT_EQ(expect_status(ann->get("/api/notes/tree"), 200)["folders"].size(), 3001u);
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + deep_note), 200)["folderId"], below);

  ASSERT_EQ(ann->del("/api/note-folders/" + top).status, 204);
  ASSERT_EQ(ann->del("/api/note-folders/" + top + "/purge").status, 204);
  EXPECT_EQ(expect_status(ann->get("/api/notes/tree"), 200),
            json({{"folders", json::array()}, {"notes", json::array()}}));
}

TEST(NotesFolders, RestoringAFolderWhoseNoteTitleWasTakenIsRefused) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto work = id_of(make_folder(*ann, "Work"));
  const auto plan = id_of(make_note(*ann, "Plan", id_of(make_folder(*ann, "Sub", work))));
  ASSERT_EQ(ann->del("/api/note-folders/" + work).status, 204);
  auto taker = make_note(*ann, "Plan");

  auto refused = ann->post("/api/note-folders/" + work + "/restore", json::object());
  EXPECT_EQ(refused.status, 409) << refused.body;
  EXPECT_EQ(refused.json()["code"], "conflict");
  EXPECT_EQ(expect_status(ann->get("/api/notes/tree"), 200)["folders"], json::array()) << "nothing came back";
  EXPECT_EQ(expect_status(ann->get("/api/note-folders/trash"), 200)["items"].size(), 1u);

  ASSERT_EQ(save(*ann, taker, {{"title", "Plan, the other one"}}).status, 200);
  expect_status(ann->post("/api/note-folders/" + work + "/restore", json::object()), 200);
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + plan), 200)["title"], "Plan");
}

TEST(NotesFolders, TrashTakesWhatIsInsideAndRestoreBringsItBack) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto work = id_of(make_folder(*ann, "Work"));
  const auto sub = id_of(make_folder(*ann, "Sub", work));
  const auto deep = id_of(make_folder(*ann, "Deep", sub));
  const auto plan = id_of(make_note(*ann, "Plan", work));
  const auto idea = id_of(make_note(*ann, "Idea", deep));
  // Trashed on its own before the folder: it stays in the trash on its own.
  const auto draft = id_of(make_note(*ann, "Draft", sub));
  ASSERT_EQ(ann->del("/api/notes/" + draft).status, 204);

  ASSERT_EQ(ann->del("/api/note-folders/" + work).status, 204);
  auto tree = expect_status(ann->get("/api/notes/tree"), 200);
  EXPECT_EQ(tree["folders"], json::array());
  EXPECT_EQ(tree["notes"], json::array());
  EXPECT_EQ(ann->get("/api/notes/" + idea).status, 404);
  auto folders = expect_status(ann->get("/api/note-folders/trash"), 200);
  ASSERT_EQ(folders["items"].size(), 1u);
  EXPECT_EQ(folders["items"][0]["id"], work);
  EXPECT_EQ(folders["items"][0]["noteCount"], 2);
  EXPECT_EQ(folders["items"][0]["folderCount"], 2);
  auto notes = expect_status(ann->get("/api/notes/trash"), 200);
  ASSERT_EQ(notes["items"].size(), 1u);
  EXPECT_EQ(notes["items"][0]["title"], "Draft");
  EXPECT_EQ(notes["items"][0]["folderName"], "Sub");
  // Only what was trashed on its own can be restored or purged alone.
  EXPECT_EQ(ann->post("/api/notes/" + idea + "/restore", json::object()).status, 404);
  EXPECT_EQ(ann->del("/api/note-folders/" + sub + "/purge").status, 404);

  auto restored = expect_status(ann->post("/api/note-folders/" + work + "/restore", json::object()), 200);
  EXPECT_EQ(restored, json({{"id", work}, {"name", "Work"}, {"parentId", nullptr}}));
  tree = expect_status(ann->get("/api/notes/tree"), 200);
  EXPECT_EQ(tree["folders"].size(), 3u);
  std::set<std::string> live;
  for (const auto& note : tree["notes"]) live.insert(note["id"]);
  EXPECT_EQ(live, (std::set<std::string>{plan, idea}));
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + idea), 200)["folderId"], deep);
  EXPECT_EQ(expect_status(ann->get("/api/note-folders/trash"), 200)["items"], json::array());
  EXPECT_EQ(expect_status(ann->get("/api/notes/trash"), 200)["items"].size(), 1u);

  // A note whose folder is gone comes back at the top level.
  ASSERT_EQ(ann->del("/api/note-folders/" + sub).status, 204);
  ASSERT_EQ(ann->del("/api/note-folders/" + sub + "/purge").status, 204);
  EXPECT_EQ(expect_status(ann->post("/api/notes/" + draft + "/restore", json::object()), 200)["folderId"], nullptr);
  EXPECT_EQ(ann->get("/api/notes/" + idea).status, 404) << "purged with its folder";
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + plan), 200)["folderId"], work);
}

TEST(NotesFolders, ANoteWhoseFolderIsInTheTrashComesBackAtTheTopLevel) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto work = id_of(make_folder(*ann, "Work"));
  const auto plan = id_of(make_note(*ann, "Plan", work));
  ASSERT_EQ(ann->del("/api/notes/" + plan).status, 204);
  ASSERT_EQ(ann->del("/api/note-folders/" + work).status, 204);

  auto restored = expect_status(ann->post("/api/notes/" + plan + "/restore", json::object()), 200);
  EXPECT_EQ(restored["folderId"], nullptr);
  auto tree = expect_status(ann->get("/api/notes/tree"), 200);
  ASSERT_EQ(tree["notes"].size(), 1u);
  EXPECT_EQ(tree["notes"][0]["folderId"], nullptr);
  expect_status(ann->post("/api/note-folders/" + work + "/restore", json::object()), 200);
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + plan), 200)["folderId"], nullptr) << "it stays where it came back";
}

TEST(NotesFolders, NotesMadeOrMovedWhileTheirFolderGoesToTheTrashGoWithIt) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string token = session_token_of(*ann);
  constexpr int writers = 12;
  for (int round = 0; round < 4; ++round) {
    const auto folder = id_of(make_folder(*ann, "Doomed " + std::to_string(round)));
    const auto inner = id_of(make_folder(*ann, "Inner", folder));
    std::vector<json> movers;  // top-level notes that writers move into the folders
    for (int i = 0; i < writers; ++i) movers.push_back(make_note(*ann, "Mover " + std::to_string(round * 100 + i)));
    const auto answers = all_at_once(server, token, writers, [&](HttpClient& client, int i) {
      if (i == 0) return client.del("/api/note-folders/" + folder);
      // Into the folder or the folder inside it; every third writer moves a note there.
      const auto target = i % 2 ? folder : inner;
      if (i % 3 == 0) return save(client, movers[i], {{"folderId", target}});
      return client.post("/api/notes", {{"folderId", target}});
    });
    ASSERT_EQ(answers[0].status, 204) << answers[0].body;
    int arrived = 0;
    for (int i = 1; i < writers; ++i) {
      const long done = i % 3 == 0 ? 200 : 201;
      EXPECT_TRUE(answers[i].status == done || answers[i].status == 400) << answers[i].status << " " << answers[i].body;
      arrived += answers[i].status == done;
    }
    const auto tree = expect_status(ann->get("/api/notes/tree"), 200);
    for (const auto& note : tree["notes"])
      if (note["folderId"] == folder || note["folderId"] == inner)
        ADD_FAILURE() << "round " << round << ": a live note in a trashed folder: " << note.dump();
    // What arrived in time is in the trash with the folder and comes back with it.
    expect_status(ann->post("/api/note-folders/" + folder + "/restore", json::object()), 200);
    const auto restored = expect_status(ann->get("/api/notes/tree"), 200);
    int inside = 0;
    for (const auto& note : restored["notes"]) inside += note["folderId"] == folder || note["folderId"] == inner;
    EXPECT_EQ(inside, arrived) << "round " << round;
    for (const auto& note : restored["notes"])
      ASSERT_EQ(ann->del("/api/notes/" + note["id"].get<std::string>()).status, 204);
    ASSERT_EQ(ann->del("/api/note-folders/" + folder).status, 204);
  }
}

TEST(NotesFolders, PurgeAndEmptyDeleteForGood) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto keep = id_of(make_note(*ann, "Keep"));
  const auto loose = id_of(make_note(*ann, "Loose"));
  const auto old = id_of(make_folder(*ann, "Old"));
  make_note(*ann, "Inside", old);

  EXPECT_EQ(ann->del("/api/notes/" + keep + "/purge").status, 404) << "a live note is not purged";
  ASSERT_EQ(ann->del("/api/notes/" + loose).status, 204);
  EXPECT_EQ(ann->del("/api/notes/" + loose).status, 404) << "already in the trash";
  ASSERT_EQ(ann->del("/api/notes/" + loose + "/purge").status, 204);
  EXPECT_EQ(ann->post("/api/notes/" + loose + "/restore", json::object()).status, 404);

  ASSERT_EQ(ann->del("/api/note-folders/" + old).status, 204);
  ASSERT_EQ(ann->del("/api/notes/" + keep).status, 204);
  ASSERT_EQ(ann->del("/api/notes/trash").status, 204);
  EXPECT_EQ(expect_status(ann->get("/api/notes/trash"), 200)["items"], json::array());
  EXPECT_EQ(expect_status(ann->get("/api/note-folders/trash"), 200)["items"], json::array());
  EXPECT_EQ(ann->post("/api/note-folders/" + old + "/restore", json::object()).status, 404);
  auto tree = expect_status(ann->get("/api/notes/tree"), 200);
  EXPECT_EQ(tree, json({{"folders", json::array()}, {"notes", json::array()}}));
}

TEST(NotesFolders, TrashPagesAreNewestFirst) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  std::vector<std::string> trashed;
  for (const char* title : {"one", "two", "three"}) {
    trashed.insert(trashed.begin(), title);
    ASSERT_EQ(ann->del("/api/notes/" + id_of(make_note(*ann, title))).status, 204);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  auto first = expect_status(ann->get("/api/notes/trash?limit=2"), 200);
  auto second =
      expect_status(ann->get("/api/notes/trash?limit=2&cursor=" + first["nextCursor"].get<std::string>()), 200);
  std::vector<std::string> titles;
  for (const auto* page : {&first, &second})
    for (const auto& item : (*page)["items"]) titles.push_back(item["title"]);
  EXPECT_EQ(titles, trashed);
  EXPECT_TRUE(second["nextCursor"].is_null());
}

}  // namespace
}  // namespace morvantile::testing
