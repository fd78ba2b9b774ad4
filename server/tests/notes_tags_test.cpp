// Note tags: normalised names, colours, note counts, search and paging, and
// renaming or deleting a tag as every note sees it.
#include <gtest/gtest.h>

#include "notes_fixture.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

TEST(NotesTags, TagsAreNormalisedColouredAndCounted) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // Names are cleaned before they are stored: outer spaces and the # go, capitals become small.
  // Colours become lower case too.
  auto work = expect_status(ann->post("/api/note-tags", {{"name", " #Work "}, {"color", "#3B82F6"}}), 201);
  EXPECT_EQ(work["name"], "work");
  EXPECT_EQ(work["color"], "#3b82f6");
  EXPECT_EQ(work["noteCount"], 0);
  // "WORK" becomes "work" after the same cleaning, so it clashes with the tag above.
  EXPECT_EQ(ann->post("/api/note-tags", {{"name", "WORK"}}).json()["code"], "conflict");

  struct Case {
    json body;
    std::string field;
  };
  // A lone "#" is an empty name once cleaned, and a colour needs # and hex digits, so "blue" and
  // the five digits of "#12345" are refused.
  const std::vector<Case> refused = {
      {{{"name", "two words"}}, "name"},
      {{{"name", "#"}}, "name"},
      {{{"name", std::string(51, 'x')}}, "name"},
      {{{"name", "ok"}, {"color", "blue"}}, "color"},
      {{{"name", "ok"}, {"color", "#12345"}}, "color"},
      {json::object(), "name"},
  };
  for (const auto& c : refused) {
    auto answer = ann->post("/api/note-tags", c.body);
    EXPECT_EQ(answer.status, 400) << c.body.dump();
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.body.dump();
  }

  auto plan = make_note(*ann, "Plan");
  auto trashed = make_note(*ann, "Trashed");
  // No tag "home" exists yet; saving it on a note creates it, without a colour.
  plan = expect_status(save(*ann, plan, {{"tags", {"work", "home"}}}), 200);
  EXPECT_EQ(plan["tagColors"], json({"#3b82f6", nullptr}));
  expect_status(save(*ann, trashed, {{"tags", {"work"}}}), 200);
  ASSERT_EQ(ann->del("/api/notes/" + trashed["id"].get<std::string>()).status, 204);

  auto all = expect_status(ann->get("/api/note-tags"), 200);
  ASSERT_EQ(all["items"].size(), 2u);
  // The list is sorted by name, which puts "home" before the older "work". The checks by index
  // depend on that.
  EXPECT_EQ(all["items"][0]["name"], "home") << "a tag first used on a note exists";
  EXPECT_EQ(all["items"][1]["noteCount"], 1) << "notes in the trash are not counted";

  // Recolour and rename reach the note; a taken name is refused.
  const std::string tag_id = work["id"];
  EXPECT_EQ(ann->patch("/api/note-tags/" + tag_id, {{"name", "home"}}).status, 409);
  // An explicit null takes the colour away.
  auto renamed = expect_status(ann->patch("/api/note-tags/" + tag_id, {{"name", "Job"}, {"color", nullptr}}), 200);
  EXPECT_EQ(renamed["name"], "job");
  EXPECT_EQ(renamed["color"], nullptr);
  auto seen = expect_status(ann->get("/api/notes/" + plan["id"].get<std::string>()), 200);
  // The note itself was not saved. It shows the new name in the old position, so the order of its
  // tags survives a rename.
  EXPECT_EQ(seen["tags"], json({"job", "home"}));
  EXPECT_EQ(seen["tagColors"], json({nullptr, nullptr}));

  ASSERT_EQ(ann->del("/api/note-tags/" + tag_id).status, 204);
  // Deleting a tag takes it off the notes that carry it and leaves the notes in place.
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + plan["id"].get<std::string>()), 200)["tags"], json({"home"}));
  EXPECT_EQ(ann->del("/api/note-tags/" + tag_id).status, 404);
  EXPECT_EQ(ann->patch("/api/note-tags/" + tag_id, {{"color", "#000000"}}).status, 404);
}

TEST(NotesTags, SearchMatchesPartOfTheNameAndPages) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // The last name contains % and _, which are wildcards in an SQL LIKE pattern, to show that a
  // search takes them literally.
  for (const char* name : {"alpha", "alphabet", "beta", "gamma", "50%_off"})
    expect_status(ann->post("/api/note-tags", {{"name", name}}), 201);
  struct Case {
    std::string q;
    std::vector<std::string> names;
  };
  // "%25" is the encoded form of a single %. As wildcards, % and _ would match each of the five
  // names instead of one. "MMA" shows that capitals do not matter and that a match may sit inside
  // the name.
  const std::vector<Case> cases = {
      {"alp", {"alpha", "alphabet"}}, {"MMA", {"gamma"}}, {"%25", {"50%_off"}}, {"_", {"50%_off"}}, {"zzz", {}},
      {"off", {"50%_off"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names;
    const auto page = expect_status(ann->get("/api/note-tags?q=" + c.q), 200);
    for (const auto& tag : page["items"]) names.push_back(tag["name"]);
    EXPECT_EQ(names, c.names) << c.q;
  }
  // Five tags at three a page give three and then two. The cursor goes into the next address
  // unchanged.
  auto first = expect_status(ann->get("/api/note-tags?limit=3"), 200);
  auto rest = expect_status(ann->get("/api/note-tags?limit=3&cursor=" + first["nextCursor"].get<std::string>()), 200);
  std::vector<std::string> names;
  for (const auto* page : {&first, &rest})
    for (const auto& tag : (*page)["items"]) names.push_back(tag["name"]);
  // Joining the pages must give each name once and in order, which rules out a tag lost or
  // repeated where the pages meet.
  EXPECT_EQ(names, (std::vector<std::string>{"50%_off", "alpha", "alphabet", "beta", "gamma"}));
}

TEST(NotesTags, SavesAddingOneNewTagAtOnceShareIt) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  constexpr int writers = 10;
  // No name here is part of another, so a search for one round's name cannot find tags of a
  // different round.
  for (const std::string name : {"fresh", "newer", "newest"}) {
    std::vector<json> notes;
    // Each writer has a note of its own, so the saves cannot conflict over a version; what they
    // share is the creation of the tags.
    for (int i = 0; i < writers; ++i) notes.push_back(make_note(*ann, name + std::to_string(i)));
    const auto answers = all_at_once(server, session_token_of(*ann), writers, [&](HttpClient& client, int i) {
      return save(client, notes[i], {{"tags", {name, "shared-" + name}}});
    });
    for (const auto& answer : answers) EXPECT_EQ(answer.status, 200) << answer.body;
    auto tags = expect_status(ann->get("/api/note-tags?q=" + name), 200)["items"];
    // The search matches parts of names, so "fresh" finds "fresh" and "shared-fresh". More than
    // two would mean that some writers had created a tag twice.
    ASSERT_EQ(tags.size(), 2u) << tags.dump();
    for (const auto& tag : tags) EXPECT_EQ(tag["noteCount"], writers) << tag.dump();
  }
}

}  // namespace
}  // namespace morvantile::testing
