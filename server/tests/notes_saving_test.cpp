// Notes: creating (also from a template), reading and saving against a
// version, with the limits and the rule that live titles are unique per account.
#include <gtest/gtest.h>

#include "notes_fixture.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

TEST(NotesSaving, EverySavedChangeRaisesTheVersion) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto folder = make_folder(*ann, "Projects");
  auto note = make_note(*ann, "Plan", folder["id"].get<std::string>());
  // A new note starts at version 1, and each accepted save in this test adds one, however many
  // fields it changes.
  EXPECT_EQ(note["version"], 1);
  EXPECT_EQ(note["body"], "");
  EXPECT_EQ(note["folderId"], folder["id"]);
  EXPECT_EQ(note["tags"], json::array());

  // Tags lose outer spaces and a leading # or @ and become lower case, so "  #Work " and "work"
  // are one tag and the first keeps its place. Aliases are trimmed, emptied of blanks and
  // duplicates, but keep their capitals.
  auto saved = expect_status(save(*ann, note,
                                  {{"body", "# Plan\n\nShip it."},
                                   {"tags", {"  #Work ", "@urgent", "work"}},
                                   {"aliases", {" Roadmap ", "", "Roadmap"}}}),
                             200);
  EXPECT_EQ(saved["version"], 2);
  EXPECT_EQ(saved["body"], "# Plan\n\nShip it.");
  EXPECT_EQ(saved["tags"], json({"work", "urgent"}));
  // Colours run parallel to the tags, one entry per tag in the same order, with null for a tag
  // that has no colour.
  EXPECT_EQ(saved["tagColors"], json({nullptr, nullptr}));
  EXPECT_EQ(saved["aliases"], json({"Roadmap"}));
  EXPECT_EQ(saved["title"], "Plan");

  // An explicit null moves the note out of its folder, whereas a field left out is not touched, as
  // the body shows below.
  auto renamed = expect_status(save(*ann, saved, {{"title", "Plan B"}, {"folderId", nullptr}}), 200);
  EXPECT_EQ(renamed["version"], 3);
  EXPECT_EQ(renamed["folderId"], nullptr);
  EXPECT_EQ(renamed["body"], "# Plan\n\nShip it.") << "fields not sent stay as they were";
  // The answer to a save must equal what a later read returns, field by field.
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + note["id"].get<std::string>()), 200), renamed);
  // Equal times are allowed, because the creation and the saves can follow each other very
  // quickly.
  EXPECT_GE(renamed["updatedAt"].get<std::string>(), note["updatedAt"].get<std::string>());
  EXPECT_EQ(renamed["createdAt"], note["createdAt"]);
}

TEST(NotesSaving, ANoteFromATemplateStartsWithItsBodyAndTags) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto meeting = make_note(*ann, "Meeting");
  meeting = expect_status(
      save(*ann, meeting, {{"body", "## Agenda\n- "}, {"tags", {"meeting"}}, {"aliases", {"Sync"}}}), 200);
  // No title is sent, so the copy's title is empty; it is not taken from the template. Aliases are
  // not copied either, and the version starts again at 1.
  auto copy = expect_status(ann->post("/api/notes", {{"folderId", nullptr}, {"templateId", meeting["id"]}}), 201);
  EXPECT_NE(copy["id"], meeting["id"]);
  EXPECT_EQ(copy["body"], "## Agenda\n- ");
  EXPECT_EQ(copy["tags"], json({"meeting"}));
  EXPECT_EQ(copy["aliases"], json::array());
  EXPECT_EQ(copy["title"], "");
  EXPECT_EQ(copy["version"], 1);

  ASSERT_EQ(ann->del("/api/notes/" + meeting["id"].get<std::string>()).status, 204);
  // A template in the trash is reported as a bad templateId with status 400, not as a missing note
  // with 404.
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
    // The fields the answer must name, in order; empty for a version conflict, which blames no
    // field.
    std::vector<std::string> fields;
  };
  // The sizes sit one past their limits: 201 characters for a title, 1,000,001 for a body, 51 for
  // a tag. The tag " # " is refused because nothing is left of it after cleaning. When several
  // fields are wrong, one answer names them together.
  const std::vector<Case> cases = {
      {"no version", {{"title", "X"}}, 400, "invalid", {"version"}},
      {"version as text", {{"version", "1"}, {"title", "X"}}, 400, "invalid", {"version"}},
      {"title too long", {{"version", 1}, {"title", std::string(201, 'x')}}, 400, "invalid", {"title"}},
      {"title of two lines", {{"version", 1}, {"title", "a\nb"}}, 400, "invalid", {"title"}},
      {"body too large", {{"version", 1}, {"body", std::string(1'000'001, 'x')}}, 400, "invalid", {"body"}},
      {"tag with a space", {{"version", 1}, {"tags", {"two words"}}}, 400, "invalid", {"tags"}},
      {"tag too long", {{"version", 1}, {"tags", {std::string(51, 'x')}}}, 400, "invalid", {"tags"}},
      {"empty tag", {{"version", 1}, {"tags", {" # "}}}, 400, "invalid", {"tags"}},
      {"missing folder",
       {{"version", 1}, {"folderId", "00000000-0000-4000-8000-000000000000"}},
       400,
       "invalid",
       {"folderId"}},
      {"several at once",
       {{"version", 1}, {"title", std::string(201, 'x')}, {"tags", {"a b"}}},
       400,
       "invalid",
       {"title", "tags"}},
      {"an old version", {{"version", 0}, {"title", "X"}}, 409, "version_conflict", {}},
  };
  for (const auto& c : cases) {
    // Patches directly instead of through save, since some cases need a version that is missing,
    // text or out of date.
    auto answer = ann->patch("/api/notes/" + id, c.body);
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    EXPECT_EQ(answer.json()["code"], c.code) << c.what;
    EXPECT_EQ(error_fields(answer), c.fields) << c.what;
  }
  // An old version is a conflict even when no change is sent with it, and the answer tells the
  // client which version is current.
  EXPECT_EQ(ann->patch("/api/notes/" + id, {{"version", 0}}).json()["currentVersion"], 1);
  // Compares the whole note, so a refused save may not even raise its version or touch updatedAt.
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + id), 200), note);

  // The largest body and title are accepted.
  const std::string title(200, 'x');
  // Exactly at the limits, 1,000,000 and 200. The copy from the start still works for this save
  // because the refused ones left the version at 1.
  auto largest = expect_status(save(*ann, note, {{"body", std::string(1'000'000, 'b')}, {"title", title}}), 200);
  EXPECT_EQ(largest["body"].get<std::string>().size(), 1'000'000u);

  // An id of no note and a string that is no id get the same answer, so a malformed id is not a
  // separate error.
  for (const auto& missing : {"/api/notes/00000000-0000-4000-8000-000000000000", "/api/notes/not-an-id"}) {
    EXPECT_EQ(ann->get(missing).json()["code"], "not_found") << missing;
    EXPECT_EQ(ann->patch(missing, {{"version", 1}, {"title", "X"}}).status, 404) << missing;
  }
}

TEST(NotesSaving, TitlesAreUniqueAmongTheLiveNotesOfTheAccount) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  const std::string work = make_folder(*ann, "Work")["id"];
  const std::string home = make_folder(*ann, "Home")["id"];
  auto ideas = make_note(*ann, "Ideas", work);
  auto other = make_note(*ann, "Other", home);
  // Returns the raw response without checking it, because several of the cases expect a refusal.
  auto create = [&](HttpClient& client, const std::string& title, const json& folder) {
    return client.post("/api/notes", {{"title", title}, {"folderId", folder}});
  };

  struct Case {
    std::string what;
    // The request is held as a function so that it runs in its turn in the loop, after the earlier
    // cases have taken effect, and not while the table is being built.
    std::function<HttpResponse()> attempt;
    long status;
  };
  // Order matters. "Ideas" has to stay live under its title while the others try to take it, so
  // moving that note comes last. Uniqueness spans the whole account, folders included, but tells
  // capitals apart and exempts empty titles.
  const std::vector<Case> cases = {
      {"the same title in another folder", [&] { return create(*ann, "Ideas", home); }, 409},
      {"the same title at the top level", [&] { return create(*ann, "Ideas", nullptr); }, 409},
      {"the same title in the same folder", [&] { return create(*ann, "Ideas", work); }, 409},
      {"a title differing in case only", [&] { return create(*ann, "ideas", home); }, 201},
      {"an empty title", [&] { return create(*ann, "", work); }, 201},
      {"a second empty title", [&] { return create(*ann, "", home); }, 201},
      {"a title of only spaces, which is empty", [&] { return create(*ann, "   ", work); }, 201},
      {"the same title in another account", [&] { return create(*bob, "Ideas", nullptr); }, 201},
      {"renaming another note to it",
       [&] {
         return save(*ann, other, {{"title", "Ideas"}});
       },
       409},
      {"renaming and moving another note to it",
       [&] {
         return save(*ann, other, {{"title", "Ideas"}, {"folderId", work}});
       },
       409},
      {"moving the note itself to another folder",
       [&] {
         return save(*ann, ideas, {{"folderId", home}});
       },
       200},
  };
  for (const auto& c : cases) {
    auto answer = c.attempt();
    EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body;
    if (c.status == 409) EXPECT_EQ(answer.json()["code"], "conflict") << c.what;
  }
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + other["id"].get<std::string>()), 200), other)
      << "a refused save changes nothing";
  // The move raised the version, so the note is read again before the next save. That save sends
  // the title the note already has, which must not clash with itself.
  ideas = expect_status(ann->get("/api/notes/" + ideas["id"].get<std::string>()), 200);
  EXPECT_EQ(ideas["folderId"], home);
  EXPECT_EQ(expect_status(save(*ann, ideas, {{"title", "Ideas"}}), 200)["title"], "Ideas") << "its own title is free";
}

TEST(NotesSaving, TrashedNotesFreeTheirTitleUntilRestored) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const std::string work = make_folder(*ann, "Work")["id"];
  const std::string first = make_note(*ann, "Ideas", work)["id"];
  ASSERT_EQ(ann->del("/api/notes/" + first).status, 204);

  auto second = make_note(*ann, "Ideas");  // another folder, and the first is in the trash
  // Restoring would make two live notes called "Ideas", so it meets the same conflict as creating
  // or renaming does.
  auto restore = ann->post("/api/notes/" + first + "/restore", json::object());
  EXPECT_EQ(restore.status, 409) << restore.body;
  EXPECT_EQ(restore.json()["code"], "conflict");
  EXPECT_EQ(ann->get("/api/notes/" + first).status, 404) << "a refused restore leaves the note in the trash";

  // Once the second note gives up the title, the same restore succeeds, and the first note returns
  // to the folder it was in, not to the top level.
  ASSERT_EQ(save(*ann, second, {{"title", "Ideas (old)"}}).status, 200);
  auto restored = expect_status(ann->post("/api/notes/" + first + "/restore", json::object()), 200);
  EXPECT_EQ(restored["title"], "Ideas");
  EXPECT_EQ(restored["folderId"], work);
}

TEST(NotesSaving, OfConcurrentCreatesOfOneTitleExactlyOneWins) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // The writers share Ann's session through this token, so their requests compete within one
  // account.
  const std::string token = session_token_of(*ann);
  constexpr int writers = 8;
  // Each writer gets its own folder, so the one thing the eight requests have in common is the
  // title. A rule checked per folder would let them all through.
  std::vector<std::string> folders;
  for (int i = 0; i < writers; ++i) folders.push_back(make_folder(*ann, "f" + std::to_string(i))["id"]);
  const auto answers = all_at_once(server, token, writers, [&](HttpClient& client, int i) {
    return client.post("/api/notes", {{"title", "Race"}, {"folderId", folders[i]}});
  });

  int wins = 0;
  for (const auto& answer : answers) {
    if (answer.status == 201) {
      ++wins;
    } else {
      // Losing the race must look like an ordinary conflict; a server error from two writes
      // colliding would fail here.
      EXPECT_EQ(answer.status, 409) << answer.body;
      EXPECT_EQ(answer.json()["code"], "conflict") << answer.body;
    }
  }
  EXPECT_EQ(wins, 1);
  int stored = 0;
  const auto tree = expect_status(ann->get("/api/notes/tree"), 200);
  // The comparison is made first and adds 1 or 0, so this counts the notes with that title.
  // Looking at the tree as well as the answers catches a second note that was stored although its
  // request was refused.
  for (const auto& note : tree["notes"]) stored += note["title"] == "Race";
  EXPECT_EQ(stored, 1);
}

TEST(NotesSaving, OfConcurrentSavesOfOneVersionExactlyOneWins) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto note = make_note(*ann, "Shared");
  const std::string id = note["id"];
  const std::string token = session_token_of(*ann);
  constexpr int writers = 12;
  // Several rounds: the saves that read the version before the winner wrote
  // it are refused only by the version condition of the write itself.
  for (std::int64_t version = 1; version <= 4; ++version) {
    const auto answers = all_at_once(server, token, writers, [&](HttpClient& client, int i) {
      // Each writer sends a body of its own, so the stored text tells whose write lasted.
      return client.patch("/api/notes/" + id, {{"version", version}, {"body", "writer " + std::to_string(i)}});
    });
    int wins = 0;
    std::string winner_body;
    for (const auto& answer : answers) {
      if (answer.status == 200) {
        ++wins;
        winner_body = answer.json()["body"];
        EXPECT_EQ(answer.json()["version"], version + 1);
      } else {
        EXPECT_EQ(answer.status, 409) << answer.body;
        EXPECT_EQ(answer.json()["code"], "version_conflict");
        // A loser is told the version the winner has just written, which means that its refusal
        // already sees the winner's change.
        EXPECT_EQ(answer.json()["currentVersion"], version + 1);
      }
    }
    EXPECT_EQ(wins, 1) << "round " << version;
    auto stored = expect_status(ann->get("/api/notes/" + id), 200);
    EXPECT_EQ(stored["version"], version + 1);
    // If a refused save had still overwritten the body, the version could look right while this
    // comparison failed.
    EXPECT_EQ(stored["body"], winner_body);
  }
}

}  // namespace
}  // namespace morvantile::testing
