// Notes: creating (also from a template), reading and saving against a
// version, with the limits and title rules of a folder.
#include "notes_fixture.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace morvantile::testing {
namespace {

using nlohmann::json;

TEST(NotesSaving, EverySavedChangeRaisesTheVersion) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto folder = make_folder(*ann, "Projects");
  auto note = make_note(*ann, "Plan", folder["id"].get<std::string>());
  EXPECT_EQ(note["version"], 1);
  EXPECT_EQ(note["body"], "");
  EXPECT_EQ(note["folderId"], folder["id"]);
  EXPECT_EQ(note["tags"], json::array());

  auto saved = expect_status(save(*ann, note, {{"body", "# Plan\n\nShip it."},
                                               {"tags", {"  #Work ", "@urgent", "work"}},
                                               {"aliases", {" Roadmap ", "", "Roadmap"}}}),
                             200);
  EXPECT_EQ(saved["version"], 2);
  EXPECT_EQ(saved["body"], "# Plan\n\nShip it.");
  EXPECT_EQ(saved["tags"], json({"work", "urgent"}));
  EXPECT_EQ(saved["tagColors"], json({nullptr, nullptr}));
  EXPECT_EQ(saved["aliases"], json({"Roadmap"}));
  EXPECT_EQ(saved["title"], "Plan");

  auto renamed = expect_status(save(*ann, saved, {{"title", "Plan B"}, {"folderId", nullptr}}), 200);
  EXPECT_EQ(renamed["version"], 3);
  EXPECT_EQ(renamed["folderId"], nullptr);
  EXPECT_EQ(renamed["body"], "# Plan\n\nShip it.") << "fields not sent stay as they were";
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + note["id"].get<std::string>()), 200), renamed);
  EXPECT_GE(renamed["updatedAt"].get<std::string>(), note["updatedAt"].get<std::string>());
  EXPECT_EQ(renamed["createdAt"], note["createdAt"]);
}

TEST(NotesSaving, ANoteFromATemplateStartsWithItsBodyAndTags) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto meeting = make_note(*ann, "Meeting");
  meeting = expect_status(save(*ann, meeting, {{"body", "## Agenda\n- "}, {"tags", {"meeting"}}, {"aliases", {"Sync"}}}), 200);
  auto copy = expect_status(ann->post("/api/notes", {{"folderId", nullptr}, {"templateId", meeting["id"]}}), 201);
  EXPECT_NE(copy["id"], meeting["id"]);
  EXPECT_EQ(copy["body"], "## Agenda\n- ");
  EXPECT_EQ(copy["tags"], json({"meeting"}));
  EXPECT_EQ(copy["aliases"], json::array());
  EXPECT_EQ(copy["title"], "");
  EXPECT_EQ(copy["version"], 1);

  ASSERT_EQ(ann->del("/api/notes/" + meeting["id"].get<std::string>()).status, 204);
  auto from_trash = ann->post("/api/notes", {{"templateId", meeting["id"]}});
  EXPECT_EQ(from_trash.status, 400);
  EXPECT_EQ(error_fields(from_trash), std::vector<std::string>{"templateId"});
}

TEST(NotesSaving, RefusedSavesNameTheirFieldAndChangeNothing) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto note = make_note(*ann, "Plan");
  const std::string id = note["id"];
  struct Case {
    const char* what;
    json body;
    long status;
    std::string code;
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"no version", {{"title", "X"}}, 400, "invalid", {"version"}},
      {"version as text", {{"version", "1"}, {"title", "X"}}, 400, "invalid", {"version"}},
      {"title too long", {{"version", 1}, {"title", std::string(201, 'x')}}, 400, "invalid", {"title"}},
      {"title of two lines", {{"version", 1}, {"title", "a\nb"}}, 400, "invalid", {"title"}},
      {"body too large", {{"version", 1}, {"body", std::string(1'000'001, 'x')}}, 400, "invalid", {"body"}},
      {"tag with a space", {{"version", 1}, {"tags", {"two words"}}}, 400, "invalid", {"tags"}},
      {"tag too long", {{"version", 1}, {"tags", {std::string(51, 'x')}}}, 400, "invalid", {"tags"}},
      {"empty tag", {{"version", 1}, {"tags", {" # "}}}, 400, "invalid", {"tags"}},
      {"missing folder", {{"version", 1}, {"folderId", "00000000-0000-4000-8000-000000000000"}}, 400, "invalid", {"folderId"}},
      {"several at once", {{"version", 1}, {"title", std::string(201, 'x')}, {"tags", {"a b"}}}, 400, "invalid",
       {"title", "tags"}},
      {"an old version", {{"version", 0}, {"title", "X"}}, 409, "version_conflict", {}},
  };
  for (const auto& c : cases) {
    auto answer = ann->patch("/api/notes/" + id, c.body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.json()["code"], c.code) << c.what;
    EXPECT_EQ(error_fields(answer), c.fields) << c.what;
  }
  EXPECT_EQ(ann->patch("/api/notes/" + id, {{"version", 0}}).json()["currentVersion"], 1);
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + id), 200), note);

  // The largest body and title are accepted.
  const std::string title(200, 'x');
  auto largest = expect_status(save(*ann, note, {{"body", std::string(1'000'000, 'b')}, {"title", title}}), 200);
  EXPECT_EQ(largest["body"].get<std::string>().size(), 1'000'000u);

  for (const auto& missing : {"/api/notes/00000000-0000-4000-8000-000000000000", "/api/notes/not-an-id"}) {
    EXPECT_EQ(ann->get(missing).json()["code"], "not_found") << missing;
    EXPECT_EQ(ann->patch(missing, {{"version", 1}, {"title", "X"}}).status, 404) << missing;
  }
}

TEST(NotesSaving, TitlesAreUniqueWithinAFolderOnly) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string work = make_folder(*ann, "Work")["id"];
  const std::string home = make_folder(*ann, "Home")["id"];
  auto at_work = make_note(*ann, "Ideas", work);

  auto same_folder = ann->post("/api/notes", {{"title", "Ideas"}, {"folderId", work}});
  EXPECT_EQ(same_folder.status, 409);
  EXPECT_EQ(same_folder.json()["code"], "conflict");
  auto at_home = make_note(*ann, "Ideas", home);
  make_note(*ann, "Ideas");  // the top level is a folder of its own
  // Untitled notes may repeat.
  make_note(*ann, "", work);
  make_note(*ann, "", work);

  // Moving or renaming into a taken title is refused; the note stays as it was.
  auto moved = save(*ann, at_home, {{"folderId", work}, {"body", "kept?"}});
  EXPECT_EQ(moved.status, 409) << moved.body;
  EXPECT_EQ(moved.json()["code"], "conflict");
  auto other = make_note(*ann, "Other", work);
  EXPECT_EQ(save(*ann, other, {{"title", "Ideas"}}).status, 409);
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + at_home["id"].get<std::string>()), 200), at_home);

  // A trashed note frees its title; restoring it while the title is taken is refused.
  ASSERT_EQ(ann->del("/api/notes/" + at_work["id"].get<std::string>()).status, 204);
  auto retitled = expect_status(save(*ann, other, {{"title", "Ideas"}}), 200);
  auto restore = ann->post("/api/notes/" + at_work["id"].get<std::string>() + "/restore", json::object());
  EXPECT_EQ(restore.status, 409) << restore.body;
  ASSERT_EQ(save(*ann, retitled, {{"title", "Other"}}).status, 200);
  EXPECT_EQ(ann->post("/api/notes/" + at_work["id"].get<std::string>() + "/restore", json::object()).status, 200);
}

TEST(NotesSaving, OfConcurrentSavesOfOneVersionExactlyOneWins) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto note = make_note(*ann, "Shared");
  const std::string id = note["id"];
  const std::string token = session_token_of(*ann);
  constexpr int writers = 8;
  std::vector<HttpResponse> answers(writers);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < writers; ++i) {
    threads.emplace_back([&, i] {
      HttpClient client(server.base_url());
      client.set_header("Authorization", "Bearer " + token);
      ++ready;
      while (ready < writers) std::this_thread::yield();
      answers[i] = client.patch("/api/notes/" + id, {{"version", 1}, {"body", "writer " + std::to_string(i)}});
    });
  }
  for (auto& thread : threads) thread.join();

  int wins = 0;
  std::string winner_body;
  for (const auto& answer : answers) {
    if (answer.status == 200) {
      ++wins;
      winner_body = answer.json()["body"];
      EXPECT_EQ(answer.json()["version"], 2);
    } else {
      EXPECT_EQ(answer.status, 409) << answer.body;
      EXPECT_EQ(answer.json()["code"], "version_conflict");
      EXPECT_EQ(answer.json()["currentVersion"], 2);
    }
  }
  EXPECT_EQ(wins, 1);
  auto stored = expect_status(ann->get("/api/notes/" + id), 200);
  EXPECT_EQ(stored["version"], 2);
  EXPECT_EQ(stored["body"], winner_body);
}

}  // namespace
}  // namespace morvantile::testing
