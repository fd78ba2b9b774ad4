// Flashcards and their tags through the API: each type's answer fields, the
// limits and the type rules, the card database's filters and paging, archive,
// restore and delete, and tags shared by cards.
#include "flashcards_fixture.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

std::string id_of(const json& entity) { return entity["id"]; }

// Each reply to a create or an update is compared with a fresh read of the card, so what the
// server answers and what it stores must agree.
TEST(FlashcardsCards, EachTypeKeepsItsAnswerFieldsThroughCreateReadAndUpdate) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  struct Case {
    json payload, update;           // a create payload, and fields an update replaces
    json expected;                   // members the card must then have
  };
  // Members that do not belong to a type still come back, empty: a true/false card has choices []
  // and a choice card has a null boolAnswer. Turning fuzzyMatch off keeps the fuzzyDistance of 1.
  // The choice update also shrinks the list from three choices to two.
  const std::vector<Case> cases = {
      {true_false_card(), {{"boolAnswer", false}}, {{"boolAnswer", false}, {"choices", json::array()}}},
      {choice_card(), {{"choices", {{{"text", " 3 "}, {"isCorrect", true}}, {{"text", "9"}}}}},
       {{"boolAnswer", nullptr}}},
      {blank_card(), {{"fuzzyMatch", false}}, {{"fuzzyMatch", false}, {"fuzzyDistance", 1}}},
      {text_card(), {{"freeTextAnswers", json::array()}, {"fuzzyMatch", true}, {"fuzzyDistance", 3}},
       {{"freeTextAnswers", json::array()}, {"fuzzyDistance", 3}}},
      {number_card(), {{"numericAnswer", -2.5}}, {{"numericAnswer", -2.5}, {"numericTolerance", 0}}},
  };
  for (const auto& c : cases) {
    const auto type = c.payload["type"].get<std::string>();
    auto created = make_card(*ann, c.payload);
    EXPECT_EQ(expect_status(ann->get("/api/cards/" + id_of(created)), 200), created) << type;
    EXPECT_EQ(created["type"], type);
    EXPECT_EQ(created["back"], "");
    EXPECT_EQ(created["archivedAt"], nullptr);
    auto update = c.payload;
    // The merge works on top-level members only, so an updated choices array replaces the old one
    // whole.
    for (const auto& [member, value] : c.update.items()) update[member] = value;
    // The payload is created with a tolerance of 0.5 and updated without one. The expected 0 shows
    // that an update resets an omitted tolerance to its default and does not keep the stored
    // value.
    if (type == "numeric") update.erase("numericTolerance");
    auto updated = expect_status(ann->put("/api/cards/" + id_of(created), update), 200);
    for (const auto& [member, value] : c.expected.items()) EXPECT_EQ(updated[member], value) << type << " " << member;
    EXPECT_EQ(expect_status(ann->get("/api/cards/" + id_of(created)), 200), updated) << type;
  }

  // Choices are kept in order with positions and trimmed texts; an edit that
  // keeps a choice in its place keeps its id.
  auto choices = make_card(*ann, choice_card());
  EXPECT_EQ(choices["choices"][1]["text"], "4");
  // Positions count from zero, so the third choice has position 2.
  EXPECT_EQ(choices["choices"][2]["position"], 2);
  auto edited = choice_card();
  // Only the third text changes, so the first choice stays in its place and must keep its id.
  edited["choices"][2]["text"] = "7";
  auto after = expect_status(ann->put("/api/cards/" + id_of(choices), edited), 200);
  EXPECT_EQ(after["choices"][0]["id"], choices["choices"][0]["id"]);
  EXPECT_EQ(after["choices"][2]["text"], "7");

  auto blanks = make_card(*ann, blank_card());
  // The entire object is compared, so a blank has just these three members. The position comes
  // from the place in the array, as the payload sends none.
  EXPECT_EQ(blanks["blanks"][1], json({{"position", 1}, {"answer", "Berlin"}, {"alternatives", {"berlin city"}}}));
}

TEST(FlashcardsCards, BadPayloadsNameTheirFields) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // Builds a variant of a fixture payload, working on its own copy. A null in the change removes
  // the member, so {"type", nullptr} tests a payload without a type and not one with a null type.
  auto with = [](json payload, const json& change) {
    for (const auto& [member, value] : change.items()) {
      if (value.is_null()) payload.erase(member);
      else payload[member] = value;
    }
    return payload;
  };
  // The longest front that is accepted; one more character is refused, for the back as well.
  const std::string longest(10000, 'x');
  struct Case {
    json payload;
    // Nested faults are named by a path with zero-based indexes, so choices/1/text is the text of
    // the second choice.
    std::vector<std::string> fields;  // empty: accepted
  };
  // Limits are tried from both sides where it matters: a blank's answer of 500 characters passes
  // and 501 fails, a tag of 50 passes and 51 fails. One choice, eleven choices or no correct
  // choice are refused. The fixture has two blank answers: a front with one "__" and a lone "_" is
  // refused, since the lone underscore is no blank, while three runs of underscores are accepted.
  // A front with no run at all is blamed on the front, not on the blanks.
  const std::vector<Case> cases = {
      {with(true_false_card(), {{"front", "  "}}), {"front"}},
      {with(true_false_card(), {{"front", longest}}), {}},
      {with(true_false_card(), {{"front", longest + "x"}}), {"front"}},
      {with(true_false_card(), {{"back", longest + "x"}}), {"back"}},
      {with(true_false_card(), {{"type", "essay"}}), {"type"}},
      {with(true_false_card(), {{"type", nullptr}}), {"type"}},
      {with(true_false_card(), {{"boolAnswer", nullptr}}), {"boolAnswer"}},
      {with(true_false_card(), {{"numericAnswer", 3}}), {"numericAnswer"}},
      {with(true_false_card(), {{"choices", choice_card()["choices"]}}), {"choices"}},
      {with(number_card(), {{"fuzzyMatch", true}}), {"fuzzyMatch"}},
      {with(number_card(), {{"numericAnswer", nullptr}}), {"numericAnswer"}},
      {with(number_card(), {{"numericTolerance", -0.1}}), {"numericTolerance"}},
      {with(number_card(), {{"numericTolerance", 0}}), {}},
      {with(choice_card(), {{"choices", {{{"text", "only"}, {"isCorrect", true}}}}}), {"choices"}},
      {with(choice_card(), {{"choices", {{{"text", "a"}}, {{"text", "b"}}}}}), {"choices"}},
      {with(choice_card(), {{"choices", {{{"text", "a"}, {"isCorrect", true}}, {{"text", " "}}}}}), {"choices/1/text"}},
      {with(choice_card(), {{"choices", json::array({json({{"text", "a"}, {"isCorrect", true}}), json({{"text", "b"}}),
                                                     json({{"text", "c"}}), json({{"text", "d"}}), json({{"text", "e"}}),
                                                     json({{"text", "f"}}), json({{"text", "g"}}), json({{"text", "h"}}),
                                                     json({{"text", "i"}}), json({{"text", "j"}}), json({{"text", "k"}})})}}),
       {"choices"}},
      {with(blank_card(), {{"front", "One __ here, and a lone _ there."}}), {"blanks"}},
      {with(blank_card(), {{"front", "No blank at all."}}), {"front"}},
      {with(blank_card(), {{"front", "__ and __ and ____"}}), {}},
      {with(blank_card(), {{"blanks", json::array()}}), {"blanks"}},
      {with(blank_card(), {{"blanks", {{{"answer", std::string(501, 'a')}}, {{"answer", "b"}}}}}), {"blanks/0/answer"}},
      {with(blank_card(), {{"blanks", {{{"answer", std::string(500, 'a')}}, {{"answer", "b"}}}}}), {}},
      {with(blank_card(), {{"fuzzyDistance", 6}}), {"fuzzyDistance"}},
      {with(blank_card(), {{"fuzzyDistance", 0}}), {"fuzzyDistance"}},
      {with(text_card(), {{"freeTextAnswers", json::array({"a", "", "c"})}}), {"freeTextAnswers/1"}},
      {with(text_card(), {{"tags", {std::string(50, 't')}}}), {}},
      {with(text_card(), {{"tags", {std::string(51, 't')}}}), {"tags/0"}},
      {with(text_card(), {{"tags", {"  "}}}), {"tags/0"}},
  };
  for (const auto& c : cases) {
    auto answer = ann->post("/api/cards", c.payload);
    if (c.fields.empty()) {
      EXPECT_EQ(answer.status, 201) << c.payload.dump().substr(0, 200) << answer.body;
    } else {
      EXPECT_EQ(answer.status, 400) << c.payload.dump().substr(0, 200);
      // The full list must match, so a complaint about a further field fails the case too. The
      // payload is cut to 200 characters to keep the 10000-character cases readable.
      EXPECT_EQ(error_fields(answer), c.fields) << c.payload.dump().substr(0, 200) << answer.body;
    }
  }

  // The type of a card never changes.
  auto card = make_card(*ann, true_false_card());
  auto changed = ann->put("/api/cards/" + id_of(card), number_card());
  EXPECT_EQ(changed.status, 400);
  // The numeric payload also carries answer fields that a true/false card refuses, yet only the
  // type is reported.
  EXPECT_EQ(error_fields(changed), std::vector<std::string>{"type"});
  auto untyped = true_false_card();
  // An update may leave the type out and the card keeps its own, whereas a create without a type
  // is refused above.
  untyped.erase("type");
  EXPECT_EQ(expect_status(ann->put("/api/cards/" + id_of(card), untyped), 200)["type"], "true_false");
}

TEST(FlashcardsCards, TheDatabaseFiltersByTagSearchAndArchiveAndPages) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto with_tags = [](json payload, const std::string& front, json tags) {
    payload["front"] = front;
    payload["tags"] = std::move(tags);
    return payload;
  };
  auto capital = make_card(*ann, with_tags(text_card(), "Capital of Peru?", {"Geography", "geography", "Spanish"}));
  EXPECT_EQ(capital["tags"].size(), 2u) << "names repeated in another case are one tag";
  // The front holds % and _, the wildcards of SQL LIKE, for the literal search further down.
  make_card(*ann, with_tags(text_card(), "50%_done?", {"Math"}));
  auto archived = make_card(*ann, with_tags(text_card(), "Old capital of Japan?", {"geography"}));
  ASSERT_EQ(ann->post("/api/cards/" + id_of(archived) + "/archive", json::object()).status, 204);
  EXPECT_NE(expect_status(ann->get("/api/cards/" + id_of(archived)), 200)["archivedAt"], nullptr);

  const std::string geography = capital["tags"][0]["id"];
  // Returns the fronts in the order the server lists them, so callers can check sorting as well as
  // filtering. The query is appended as it is and must already be URL-encoded.
  auto fronts = [&](const std::string& query) {
    std::vector<std::string> out;
    const auto page = expect_status(ann->get("/api/cards?" + query), 200);
    for (const auto& item : page["items"]) out.push_back(item["front"]);
    return out;
  };
  // Cards are listed newest first: "50%_done?" was made after "Capital of Peru?".
  EXPECT_EQ(fronts("includeArchived=false"), (std::vector<std::string>{"50%_done?", "Capital of Peru?"}));
  EXPECT_EQ(fronts("includeArchived=true").size(), 3u);
  EXPECT_EQ(fronts("tagId=" + geography + "&includeArchived=true"),
            (std::vector<std::string>{"Old capital of Japan?", "Capital of Peru?"}));
  // The search ignores case. "Old capital of Japan?" would match too, but it is archived and so
  // left out.
  EXPECT_EQ(fronts("q=CAPITAL&includeArchived=false"), std::vector<std::string>{"Capital of Peru?"});
  // %25_ decodes to "%_" and must match literally. Taken as wildcards, it would also bring up
  // "Capital of Peru?".
  EXPECT_EQ(fronts("q=%25_&includeArchived=false"), std::vector<std::string>{"50%_done?"});
  EXPECT_EQ(ann->get("/api/cards?q=" + std::string(201, 'q')).status, 400);
  EXPECT_EQ(ann->get("/api/cards?q=" + std::string(200, 'q')).status, 200);
  EXPECT_EQ(ann->get("/api/cards?includeArchived=maybe").status, 400);

  // Three cards at two a page give a full page and then a page of one, whose null nextCursor marks
  // the end.
  auto first = expect_status(ann->get("/api/cards?includeArchived=true&limit=2"), 200);
  ASSERT_EQ(first["items"].size(), 2u);
  auto rest = expect_status(
      ann->get("/api/cards?includeArchived=true&limit=2&cursor=" + first["nextCursor"].get<std::string>()), 200);
  EXPECT_EQ(rest["items"].size(), 1u);
  EXPECT_EQ(rest["nextCursor"], nullptr);
  // The last item is the oldest card, the one on Peru. Its tag keeps the spelling first used,
  // although a later card wrote "geography".
  EXPECT_EQ(rest["items"][0]["tags"][0]["name"], "Geography");

  ASSERT_EQ(ann->post("/api/cards/" + id_of(archived) + "/restore", json::object()).status, 204);
  EXPECT_EQ(fronts("includeArchived=false").size(), 3u);
  ASSERT_EQ(ann->del("/api/cards/" + id_of(archived)).status, 204);
  // Once deleted, the card answers 404 to reading, a second delete and archiving alike.
  EXPECT_EQ(ann->get("/api/cards/" + id_of(archived)).status, 404);
  EXPECT_EQ(ann->del("/api/cards/" + id_of(archived)).status, 404);
  EXPECT_EQ(ann->post("/api/cards/" + id_of(archived) + "/archive", json::object()).status, 404);
  // A malformed id is treated as an unknown card, not as a bad request.
  EXPECT_EQ(ann->get("/api/cards/not-a-uuid").status, 404);
}

TEST(FlashcardsCards, TagsAreColouredCountedRenamedAndDeletedFromEveryCard) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // The name is trimmed and the colour is stored in lower case.
  auto spanish = expect_status(ann->post("/api/tags", {{"name", " Spanish "}, {"color", "#3B82F6"}}), 201);
  EXPECT_EQ(spanish["name"], "Spanish");
  EXPECT_EQ(spanish["color"], "#3b82f6");
  // Names are unique regardless of case, so this one collides with "Spanish".
  EXPECT_EQ(ann->post("/api/tags", {{"name", "SPANISH"}}).status, 409);
  EXPECT_EQ(error_fields(ann->post("/api/tags", {{"name", std::string(51, 'x')}})), std::vector<std::string>{"name"});
  EXPECT_EQ(ann->post("/api/tags", {{"name", std::string(50, 'x')}}).status, 201);
  EXPECT_EQ(error_fields(ann->post("/api/tags", {{"name", "ok"}, {"color", "red"}})), std::vector<std::string>{"color"});

  auto payload = text_card();
  // One name that exists in another case and one that does not: the card links to the first and
  // creates the second.
  payload["tags"] = {"spanish", "Verbs"};
  auto card = make_card(*ann, payload);
  EXPECT_EQ(card["tags"][0]["id"], spanish["id"]) << "a card names an existing tag in any case";
  EXPECT_EQ(card["tags"][1]["name"], "Verbs");
  auto tags = expect_status(ann->get("/api/tags?q=SPA"), 200)["items"];
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0]["cardCount"], 1);

  const std::string tag = spanish["id"];
  // The rename collides with "Verbs", the tag the card has just created, again regardless of case.
  EXPECT_EQ(ann->patch("/api/tags/" + tag, {{"name", "verbs"}}).status, 409);
  // An explicit null clears the colour, and the card read next shows the new name without being
  // edited itself.
  auto renamed = expect_status(ann->patch("/api/tags/" + tag, {{"name", "Español"}, {"color", nullptr}}), 200);
  EXPECT_EQ(renamed["color"], nullptr);
  EXPECT_EQ(expect_status(ann->get("/api/cards/" + id_of(card)), 200)["tags"][0]["name"], "Español");
  ASSERT_EQ(ann->del("/api/tags/" + tag).status, 204);
  // Deleting the tag only unlinks it: the card stays and keeps its other tag.
  auto left = expect_status(ann->get("/api/cards/" + id_of(card)), 200);
  ASSERT_EQ(left["tags"].size(), 1u);
  EXPECT_EQ(left["tags"][0]["name"], "Verbs");
  EXPECT_EQ(ann->del("/api/tags/" + tag).status, 404);
}

}  // namespace
}  // namespace morvantile::testing
