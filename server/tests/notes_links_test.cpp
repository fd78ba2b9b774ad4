// The link index through the API: backlinks with their context, outgoing
// links that follow renames, trash, restore and purge of their targets, block
// ids, resolving ids, and search over titles, aliases and bodies.
#include "notes_fixture.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

std::string id_of(const json& note) { return note["id"].get<std::string>(); }
// Writes a mention as "@[" + id + rest + "]". The rest follows the id with nothing between, so
// callers bring their own separator: "|garden" gives an alias, "#Beds" a heading and
// "#^blk1|shown" a block id with an alias.
std::string mention(const json& note, const std::string& rest = "") { return "@[" + id_of(note) + rest + "]"; }

// Creates the note by title first and saves the body in a second request. What comes back is the
// answer to that save, so a later save built on it starts from the state after the body was
// written.
json note_with_body(HttpClient& client, const std::string& title, const std::string& body) {
  return expect_status(save(client, make_note(client, title), {{"body", body}}), 200);
}

json links_of(HttpClient& client, const json& note) {
  return expect_status(client.get("/api/notes/" + id_of(note) + "/links"), 200);
}

json backlinks_of(HttpClient& client, const json& note) {
  return expect_status(client.get("/api/notes/" + id_of(note) + "/backlinks"), 200);
}

// Keeps the order of the answer, so comparing the result with a list checks the sorting as well as
// the members.
std::vector<std::string> titles(const json& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item["title"].get<std::string>());
  return out;
}

TEST(NoteLinks, BacklinksCountMentionsAndCarryTheirContext) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto target = make_note(*ann, "Garden");
  // Two mentions in separate paragraphs, one with an alias and one with a heading. Both count
  // towards the same source, which is why Beta reports 2 below, while its snippet shows just the
  // paragraph of the first mention.
  note_with_body(*ann, "Beta", "Water the " + mention(target, "|garden") + " daily.\n\nAnd " + mention(target, "#Beds") + ".");
  note_with_body(*ann, "Alpha", "See " + mention(target) + ".");
  // A mention inside a code span is text, not a link, so this note must stay out of the answer.
  note_with_body(*ann, "Code only", "`" + mention(target) + "`");
  auto trashed = note_with_body(*ann, "Gone", mention(target));
  ASSERT_EQ(ann->del("/api/notes/" + id_of(trashed)).status, 204);
  auto bob = signed_in_browser(server, "bob@example.com");
  // Bob's body holds the real id of Ann's note. Knowing the id must not make his note show up
  // among her backlinks.
  note_with_body(*bob, "Elsewhere", mention(target));

  auto answer = backlinks_of(*ann, target);
  // Beta was saved before Alpha, so this order can come from the titles but not from the order of
  // creation.
  ASSERT_EQ(titles(answer["linked"]), (std::vector<std::string>{"Alpha", "Beta"}))
      << "live sources of this account only, by title";
  EXPECT_EQ(answer["linked"][0]["count"], 1);
  EXPECT_EQ(answer["linked"][0]["snippet"], "See " + mention(target) + ".");
  EXPECT_EQ(answer["linked"][1]["count"], 2);
  EXPECT_EQ(answer["linked"][1]["snippet"], "Water the " + mention(target, "|garden") + " daily.");

  // Both sides are far longer than a snippet may be. The cut keeps 80 characters before the
  // mention and 80 after it: the space and 79 letters on each side, with an ellipsis where text
  // was dropped. The mention itself stays whole.
  const std::string long_line = std::string(200, 'a') + " " + mention(target) + " " + std::string(200, 'b');
  note_with_body(*ann, "Wide", long_line);
  // Index 2 relies on "Wide" sorting after "Alpha" and "Beta"; a new source with a title in
  // between would shift it.
  auto cut = backlinks_of(*ann, target)["linked"][2]["snippet"].get<std::string>();
  EXPECT_EQ(cut, "…" + std::string(79, 'a') + " " + mention(target) + " " + std::string(79, 'b') + "…");

  // A note in the trash has no backlinks to show, even to its owner, and answers with the same 404
  // as a note of another account.
  EXPECT_EQ(ann->get("/api/notes/" + id_of(trashed) + "/backlinks").status, 404);
  EXPECT_EQ(bob->get("/api/notes/" + id_of(target) + "/backlinks").status, 404) << "another account's note";
}

TEST(NoteLinks, UnlinkedReferencesNameTheTitleOrAnAliasInPlainText) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto target = expect_status(save(*ann, make_note(*ann, "Road Map"), {{"aliases", {"Plan"}}}), 200);
  note_with_body(*ann, "By title", "We follow the road map closely.");
  note_with_body(*ann, "By alias", "The plan holds.");
  // This note and the next two hold the title or the alias as a run of letters but must not count:
  // inside code, inside the alias of a real mention, and as the start of the longer word "planet".
  note_with_body(*ann, "In code", "`road map`");
  note_with_body(*ann, "Linked", mention(target, "|road map"));
  note_with_body(*ann, "In a word", "planet");

  auto unlinked = backlinks_of(*ann, target)["unlinked"];
  ASSERT_EQ(titles(unlinked), (std::vector<std::string>{"By alias", "By title"}));
  EXPECT_EQ(unlinked[1]["snippet"], "We follow the road map closely.");
  // The number of mentions belongs to linked sources; an unlinked entry leaves the key out instead
  // of sending zero or null.
  EXPECT_FALSE(unlinked[0].contains("count"));
}

TEST(NoteLinks, OutgoingLinksFollowTheirTargetsThroughRenameTrashAndPurge) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto target = make_note(*ann, "Old name");
  // Three mention-like pieces: a block id with an alias, a heading padded with spaces, and 36
  // zeros without the dashes of a UUID. The first two become links in the order of the body, and
  // the last is left as text.
  auto source = note_with_body(*ann, "Source", "a " + mention(target, "#^blk1|shown") + " b " +
                                                   mention(target, "# Intro ") + " @[" + std::string(36, '0') + "]");

  auto links = links_of(*ann, source);
  ASSERT_EQ(links.size(), 2u) << "an id of all zeros is no UUID";
  // A link to a block carries blockId and a null heading. The full comparison also pins the keys
  // of the answer, so adding a field to the API means changing this line.
  EXPECT_EQ(links[0], json({{"noteId", id_of(target)}, {"title", "Old name"}, {"heading", nullptr}, {"blockId", "blk1"},
                            {"alias", "shown"}, {"trashed", false}, {"missing", false}}));
  // The spaces around the heading in "# Intro " are trimmed.
  EXPECT_EQ(links[1]["heading"], "Intro");

  // Only the target is saved here. The source is never saved again in this test, so each later
  // change in its links has to come from the state of the target.
  expect_status(save(*ann, target, {{"title", "New name"}}), 200);
  EXPECT_EQ(links_of(*ann, source)[0]["title"], "New name") << "a rename shows at once";

  ASSERT_EQ(ann->del("/api/notes/" + id_of(target)).status, 204);
  EXPECT_EQ(links_of(*ann, source)[0]["trashed"], true);
  // Resolving an id still finds a note in the trash and flags it, so a mention of it can go on
  // showing a title.
  auto resolved = expect_status(ann->post("/api/notes/resolve", {{"ids", {id_of(target)}}}), 200);
  EXPECT_EQ(resolved, json::array({{{"id", id_of(target)}, {"title", "New name"}, {"trashed", true}}}));

  expect_status(ann->post("/api/notes/" + id_of(target) + "/restore", json::object()), 200);
  EXPECT_EQ(links_of(*ann, source)[0]["trashed"], false);

  // The restore above made the note live again, so it goes back to the trash before it is purged.
  ASSERT_EQ(ann->del("/api/notes/" + id_of(target)).status, 204);
  ASSERT_EQ(ann->del("/api/notes/" + id_of(target) + "/purge").status, 204);
  // The source's body still holds the mention, so the link stays in the list, now marked missing
  // and with an empty title. Resolve treats the same id differently: it leaves the note out of its
  // answer.
  links = links_of(*ann, source);
  EXPECT_EQ(links[0]["missing"], true);
  EXPECT_EQ(links[0]["title"], "");
  EXPECT_EQ(expect_status(ann->post("/api/notes/resolve", {{"ids", {id_of(target)}}}), 200), json::array());
}

TEST(NoteLinks, AFailedSaveLeavesTheIndexAsItWas) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto target = make_note(*ann, "Target");
  make_note(*ann, "Taken");
  auto source = note_with_body(*ann, "Source", "none yet");
  // One request carries both a title that is taken and a body with a link. The conflict over the
  // title must also stop the links of that body from being indexed, in either direction.
  EXPECT_EQ(save(*ann, source, {{"title", "Taken"}, {"body", mention(target)}}).status, 409);
  EXPECT_EQ(links_of(*ann, source), json::array());
  EXPECT_EQ(backlinks_of(*ann, target)["linked"], json::array());

  // The refused save left the source at its old version, so the same copy can be used again. Its
  // answer replaces the copy because the next save needs the raised version.
  source = expect_status(save(*ann, source, {{"body", mention(target)}}), 200);
  EXPECT_EQ(links_of(*ann, source).size(), 1u);
  expect_status(save(*ann, source, {{"body", "no links now"}}), 200);
  EXPECT_EQ(backlinks_of(*ann, target)["linked"], json::array()) << "a new body replaces the old links";
}

TEST(NoteLinks, ANoteFromATemplateLinksLikeItsTemplate) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto target = make_note(*ann, "Target");
  auto base = note_with_body(*ann, "Template", mention(target));
  // The copy gets its body at creation and is never saved afterwards, so creating from a template
  // has to index the links itself. The target then has two sources, the template and the copy.
  auto copy = expect_status(ann->post("/api/notes", {{"title", "Copy"}, {"templateId", id_of(base)}}), 201);
  EXPECT_EQ(links_of(*ann, copy).size(), 1u);
  EXPECT_EQ(backlinks_of(*ann, target)["linked"].size(), 2u);
}

TEST(NoteLinks, BlocksOfANote) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto note = note_with_body(*ann, "Blocks", "# Title\n\n- Item one ^one\n\n| a |\n| - |\n\n^table\n");
  EXPECT_EQ(expect_status(ann->get("/api/notes/" + id_of(note) + "/blocks"), 200),
            json::array({{{"id", "one"}, {"line", 3}, {"text", "Item one"}},
                         {{"id", "table"}, {"line", 5}, {"text", "| a |"}}}));
}

TEST(NoteLinks, ResolveTakesAtMostTwoHundredIds) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto note = make_note(*ann, "Known");
  std::string upper = id_of(note);
  // The cast matters because std::toupper is undefined for negative char values. The id is sent in
  // upper case and must come back in the form the server gave it.
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // One known id and one malformed one, filled up with 198 well-formed ids of no note, make
  // exactly 200. Adding the current size to a twelve-digit number keeps each filler distinct and
  // the right length for the last group of a UUID.
  json ids = json::array({upper, "not-an-id"});
  while (ids.size() < 200) ids.push_back("00000000-0000-4000-8000-" + std::to_string(100000000000 + ids.size()));
  // Unknown and malformed ids are dropped from the answer without failing the request.
  auto answer = expect_status(ann->post("/api/notes/resolve", {{"ids", ids}}), 200);
  EXPECT_EQ(answer, json::array({{{"id", id_of(note)}, {"title", "Known"}, {"trashed", false}}}));

  struct Case {
    const char* name;
    json body;
  };
  // The 201st entry repeats an id already in the list, so the limit applies to the entries sent
  // and not to the distinct notes among them.
  ids.push_back(id_of(note));
  for (const auto& c : {Case{"201 ids", {{"ids", ids}}}, Case{"no ids", json::object()},
                        Case{"not strings", {{"ids", {1, 2}}}}, Case{"not a list", {{"ids", "x"}}}}) {
    SCOPED_TRACE(c.name);
    auto refused = ann->post("/api/notes/resolve", c.body);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(error_fields(refused), std::vector<std::string>{"ids"});
  }
}

// Puts q into the address as it stands, so callers must percent-encode it themselves: %20 for a
// space, %22 for a double quote.
std::vector<std::string> search_titles(HttpClient& client, const std::string& q) {
  return titles(expect_status(client.get("/api/notes/search?q=" + q), 200));
}

TEST(NoteSearch, RanksTitlesThenAliasesThenBodiesAndMatchesWordStarts) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  note_with_body(*ann, "Compost notes", "Layers of greens and browns.");
  note_with_body(*ann, "Garden plan", "Beds, paths and a compost heap by the shed.");
  expect_status(save(*ann, make_note(*ann, "Kitchen"), {{"aliases", {"Compost bin"}}}), 200);
  note_with_body(*ann, "Recipes", "Soup");
  auto trashed = note_with_body(*ann, "Compost old", "compost");
  ASSERT_EQ(ann->del("/api/notes/" + id_of(trashed)).status, 204);
  auto bob = signed_in_browser(server, "bob@example.com");
  note_with_body(*bob, "Compost of Bob", "compost");

  // One hit each by title, alias and body, in that order of rank. "Garden plan" was made before
  // "Kitchen" yet comes last, so age does not decide.
  EXPECT_EQ(search_titles(*ann, "compost"), (std::vector<std::string>{"Compost notes", "Kitchen", "Garden plan"}));
  EXPECT_EQ(search_titles(*ann, "comp"), search_titles(*ann, "compost")) << "words match as prefixes";
  EXPECT_EQ(search_titles(*ann, "compost%20shed"), std::vector<std::string>{"Garden plan"}) << "every word must match";
  // Decoded, the query is "compost" OR soup*, quotes included. Read as operators it would find
  // several notes; read as the words compost, or and soup, which must all match, it finds none.
  EXPECT_EQ(search_titles(*ann, "%22compost%22%20OR%20soup*"), std::vector<std::string>{})
      << "query syntax is taken as words";
  // A query of nothing but spaces is a valid request with an empty answer, not an error.
  EXPECT_EQ(search_titles(*ann, "%20%20"), std::vector<std::string>{});
  EXPECT_EQ(search_titles(*ann, "SOUP"), std::vector<std::string>{"Recipes"});

  auto hit = expect_status(ann->get("/api/notes/search?q=heap"), 200)[0];
  // The match in a snippet stands between the control characters 1 and 2. In the literal, \x01
  // ends only because "h" is no hex digit; a word starting with a to f would be swallowed into the
  // escape and need a split string.
  EXPECT_NE(hit["snippet"].get<std::string>().find("\x01heap\x02"), std::string::npos) << hit["snippet"];
}

TEST(NoteSearch, FollowsSavesAndFiltersByTag) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto note = note_with_body(*ann, "Trip", "Pack the tent.");
  expect_status(save(*ann, make_note(*ann, "Work trip"), {{"tags", {"work"}}}), 200);
  EXPECT_EQ(search_titles(*ann, "tent"), std::vector<std::string>{"Trip"});
  // Replaces the body and adds a tag in one save. The old word must stop matching as the new one
  // starts to, so the search index has to drop the earlier text.
  note = expect_status(save(*ann, note, {{"body", "Pack the stove."}, {"tags", {"travel"}}}), 200);
  EXPECT_EQ(search_titles(*ann, "tent"), std::vector<std::string>{});
  EXPECT_EQ(search_titles(*ann, "stove"), std::vector<std::string>{"Trip"});
  // Both titles contain "trip"; the tag: part narrows the words to notes with that tag. The next
  // line shows that a tag also works with no words beside it.
  EXPECT_EQ(search_titles(*ann, "trip%20tag:work"), std::vector<std::string>{"Work trip"});
  EXPECT_EQ(search_titles(*ann, "tag:travel"), std::vector<std::string>{"Trip"});

  ASSERT_EQ(ann->del("/api/notes/" + id_of(note)).status, 204);
  EXPECT_EQ(search_titles(*ann, "stove"), std::vector<std::string>{});
  // Restoring makes the note searchable again without another save.
  expect_status(ann->post("/api/notes/" + id_of(note) + "/restore", json::object()), 200);
  EXPECT_EQ(search_titles(*ann, "stove"), std::vector<std::string>{"Trip"});

  // A limit out of range or not a number is refused, not pulled back to the nearest allowed value.
  for (const char* limit : {"0", "101", "x"}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(ann->get(std::string("/api/notes/search?q=trip&limit=") + limit).status, 400);
  }
  // Two live notes match "trip" by now, so a single result shows that the limit really cuts.
  EXPECT_EQ(expect_status(ann->get("/api/notes/search?q=trip&limit=1"), 200).size(), 1u);
}

}  // namespace
}  // namespace morvantile::testing
