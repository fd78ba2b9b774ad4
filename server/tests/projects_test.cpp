// Project boards: columns and cards, moves applied in order against the
// board as it is now, archiving and restoring, column changes, the project
// list's order, and what other accounts and projects cannot reach.
#include "notes_fixture.hpp"

#include <gtest/gtest.h>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Makes a project and returns its record. The first column matters to later tests: a card that
// names no column, or whose column is gone, lands there.
json make_project(HttpClient& client, const std::string& name,
                  const std::vector<std::string>& statuses = {"To do", "Doing", "Done"}) {
  return expect_status(client.post("/api/projects", {{"name", name}, {"statuses", statuses}}), 201);
}

// Makes a card and returns only its id, which is what the later calls on cards need.
std::string make_card(HttpClient& client, const json& project, const std::string& title, const std::string& status) {
  return expect_status(client.post("/api/projects/" + project["id"].get<std::string>() + "/items",
                                   {{"title", title}, {"status", status}}),
                       201)["id"];
}

// Card titles per column, in board order, as the board answers them.
std::map<std::string, std::vector<std::string>> board(HttpClient& client, const json& project) {
  auto answer = expect_status(client.get("/api/projects/" + project["id"].get<std::string>()), 200);
  std::map<std::string, std::vector<std::pair<std::int64_t, std::string>>> placed;
  // Naming the key creates an empty column, so a column without cards is still in the result and
  // can be compared with one such as {"Done", {}}.
  for (const auto& status : answer["statuses"]) placed[status];
  // A card with a status outside the project's list would add a key of its own here and so fail
  // the comparison.
  for (const auto& item : answer["items"]) placed[item["status"]].emplace_back(item["position"], item["title"]);
  std::map<std::string, std::vector<std::string>> columns;
  for (auto& [status, cards] : placed) {
    columns[status];
    // Pairs sort by position first, so the order does not depend on how the answer lists its
    // items. The title decides only between equal positions.
    std::sort(cards.begin(), cards.end());
    for (const auto& card : cards) columns[status].push_back(card.second);
  }
  return columns;
}

using Columns = std::map<std::string, std::vector<std::string>>;

// The project is the record as it was when made and is not refreshed, so use it for the id and
// read the present state through board(). Titles are the keys, so they have to be unique within
// one board.
struct Board {
  json project;
  std::map<std::string, std::string> ids;  // title -> id
};

// To do: A B C; Doing: D; Done: (empty)
Board small_board(HttpClient& client) {
  // The cards are made one after another and each joins the end of its column, which gives the
  // order A, B, C that the cases start from.
  Board b{make_project(client, "Plan"), {}};
  for (const auto& [title, status] : std::vector<std::pair<std::string, std::string>>{
           {"A", "To do"}, {"B", "To do"}, {"C", "To do"}, {"D", "Doing"}})
    b.ids[title] = make_card(client, b.project, title, status);
  return b;
}

// An index is the place in the target column once the moving card has been taken out. In the
// second case C to 0 gives C, A, B; then A is lifted out, leaving C, B, and index 2 puts it last:
// C, B, A.
TEST(Projects, MoveBatchesApplyInOrderToTheBoardAsItIsNow) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  struct Case {
    std::string name;
    std::vector<std::tuple<std::string, std::string, int>> moves;  // title, column, index
    Columns expected;
  };
  // In the third case Done becomes A, then B, A, then A, B, because the last move finds the result
  // of the two before it. Indexes past the end are not errors: 7 in a column with one card means
  // last.
  const std::vector<Case> cases = {
      {"third place to the top of another column",
       {{"C", "Doing", 0}},
       {{"To do", {"A", "B"}}, {"Doing", {"C", "D"}}, {"Done", {}}}},
      {"reorder within a column",
       {{"C", "To do", 0}, {"A", "To do", 2}},
       {{"To do", {"C", "B", "A"}}, {"Doing", {"D"}}, {"Done", {}}}},
      {"later moves see earlier ones",
       {{"A", "Done", 0}, {"B", "Done", 0}, {"A", "Done", 0}},
       {{"To do", {"C"}}, {"Doing", {"D"}}, {"Done", {"A", "B"}}}},
      {"a stale index past the end puts the card last",
       {{"A", "Doing", 7}},
       {{"To do", {"B", "C"}}, {"Doing", {"D", "A"}}, {"Done", {}}}},
      {"an index at the end puts the card last", {{"D", "To do", 3}},
       {{"To do", {"A", "B", "C", "D"}}, {"Doing", {}}, {"Done", {}}}},
      {"no moves change nothing", {}, {{"To do", {"A", "B", "C"}}, {"Doing", {"D"}}, {"Done", {}}}},
  };
  for (const auto& c : cases) {
    // Each case gets a board of its own, so no case depends on the moves of another.
    auto b = small_board(*ann);
    json moves = json::array();
    for (const auto& [title, status, index] : c.moves)
      moves.push_back({{"itemId", b.ids.at(title)}, {"status", status}, {"index", index}});
    // The 204 carries no board, so the outcome is read back with a separate request.
    auto answer = ann->post("/api/projects/" + b.project["id"].get<std::string>() + "/items/move", {{"moves", moves}});
    EXPECT_EQ(answer.status, 204) << c.name << ": " << answer.body;
    EXPECT_EQ(board(*ann, b.project), c.expected) << c.name;
  }
}

// Every batch starts with a good move of A to Done and has its fault in the second move. An
// unchanged board afterwards therefore shows that the first move was not kept either.
TEST(Projects, MoveBatchesNamingOtherCardsAreRefusedWhole) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  auto b = small_board(*ann);
  // This project is Ann's own, so the case shows that a card must belong to the board named in the
  // path and not just to the account.
  auto other = make_project(*ann, "Other", {"To do"});
  const auto others_card = make_card(*ann, other, "Elsewhere", "To do");
  auto bobs_project = make_project(*bob, "Bob's", {"To do"});
  const auto bobs_card = make_card(*bob, bobs_project, "Bob's card", "To do");
  auto archived = b.ids.at("B");
  expect_status(ann->put("/api/project-items/" + archived + "/archived", {{"archived", true}}), 200);

  struct Case {
    std::string name;
    json second_move;
    std::string field;
  };
  // The error names the place in the batch, counted from zero, so each one speaks of moves[1]. A
  // card of another account is answered just like one that is no id at all.
  const std::vector<Case> cases = {
      {"a card of another project", {{"itemId", others_card}, {"status", "To do"}, {"index", 0}}, "moves[1].itemId"},
      {"a card of another account", {{"itemId", bobs_card}, {"status", "To do"}, {"index", 0}}, "moves[1].itemId"},
      {"an archived card", {{"itemId", archived}, {"status", "To do"}, {"index", 0}}, "moves[1].itemId"},
      {"a card id that is no id", {{"itemId", "nope"}, {"status", "To do"}, {"index", 0}}, "moves[1].itemId"},
      {"a column the board lacks", {{"itemId", b.ids.at("C")}, {"status", "Later"}, {"index", 0}}, "moves[1].status"},
      {"a negative index", {{"itemId", b.ids.at("C")}, {"status", "To do"}, {"index", -1}}, "moves[1].index"},
      {"no index", {{"itemId", b.ids.at("C")}, {"status", "To do"}}, "moves[1].index"},
  };
  const auto path = "/api/projects/" + b.project["id"].get<std::string>() + "/items/move";
  for (const auto& c : cases) {
    json moves = {{{"itemId", b.ids.at("A")}, {"status", "Done"}, {"index", 0}}, c.second_move};
    auto answer = ann->post(path, {{"moves", moves}});
    EXPECT_EQ(answer.status, 400) << c.name;
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.name << ": " << answer.body;
  }
  // B is missing because it was archived during the setup, not because of a move.
  const Columns untouched = {{"To do", {"A", "C"}}, {"Doing", {"D"}}, {"Done", {}}};
  EXPECT_EQ(board(*ann, b.project), untouched) << "a refused batch moves nothing, not even its valid first move";
  // An empty batch is accepted from the owner, so the 404 can only come from the account.
  EXPECT_EQ(bob->post(path, {{"moves", json::array()}}).status, 404) << "another account's board";

  // The batch limit, at the limit and one past it.
  json many = json::array();
  // Even steps move C and odd steps A, each to the top of Done. Step 999 is odd, so A ends above
  // C.
  for (int i = 0; i < 1000; ++i) many.push_back({{"itemId", b.ids.at(i % 2 ? "A" : "C")}, {"status", "Done"}, {"index", 0}});
  EXPECT_EQ(ann->post(path, {{"moves", many}}).status, 204);
  EXPECT_EQ(board(*ann, b.project)["Done"], (std::vector<std::string>{"A", "C"}));
  // The added move is a copy of a good one, so the length of 1001 is the only thing left to
  // refuse, and the error is put on the list.
  many.push_back(many[0]);
  auto too_many = ann->post(path, {{"moves", many}});
  EXPECT_EQ(too_many.status, 400);
  EXPECT_EQ(error_fields(too_many), std::vector<std::string>{"moves"});
}

TEST(Projects, ArchivedCardsAndColumnsComeBackAtTheEndInOrder) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto b = small_board(*ann);
  const std::string project_id = b.project["id"];
  // The whole column goes in one call, which answers how many cards it archived.
  auto archived = expect_status(ann->post("/api/projects/" + project_id + "/archive-column", {{"status", "To do"}}), 200);
  EXPECT_EQ(archived["archived"], 3);
  EXPECT_EQ(board(*ann, b.project)["To do"], std::vector<std::string>{});
  // E is made while the column is empty, so it shows whether returning cards go before or after
  // those already there.
  make_card(*ann, b.project, "E", "To do");

  // Three archived cards in pages of two: the first page has a cursor, the second holds one card
  // and ends with null.
  auto page = expect_status(ann->get("/api/projects/" + project_id + "/archived-items?limit=2"), 200);
  EXPECT_EQ(page["items"].size(), 2u);
  ASSERT_FALSE(page["nextCursor"].is_null());
  auto rest = expect_status(
      ann->get("/api/projects/" + project_id + "/archived-items?limit=2&cursor=" + page["nextCursor"].get<std::string>()),
      200);
  EXPECT_EQ(rest["items"].size(), 1u);
  EXPECT_TRUE(rest["nextCursor"].is_null());

  // Undo restores one after another in the former order.
  for (const char* title : {"A", "B", "C"}) {
    auto card = expect_status(ann->put("/api/project-items/" + b.ids.at(title) + "/archived", {{"archived", false}}), 200);
    EXPECT_TRUE(card["archivedAt"].is_null());
  }
  // Each restored card goes to the end, after E, so restoring in the order A, B, C brings that
  // order back.
  EXPECT_EQ(board(*ann, b.project)["To do"], (std::vector<std::string>{"E", "A", "B", "C"}));
  // Archiving an empty column succeeds with a count of 0, while a column the board lacks is
  // refused.
  EXPECT_EQ(expect_status(ann->post("/api/projects/" + project_id + "/archive-column", {{"status", "Done"}}), 200)["archived"],
            0);
  EXPECT_EQ(ann->post("/api/projects/" + project_id + "/archive-column", {{"status", "Nope"}}).status, 400);

  // A card whose column went while it was archived comes back in the first one.
  expect_status(ann->put("/api/project-items/" + b.ids.at("D") + "/archived", {{"archived", true}}), 200);
  // Doing goes without naming a target, although D belonged to it: an archived card does not hold
  // its column in place.
  expect_status(ann->put("/api/projects/" + project_id + "/statuses", {{"statuses", {"To do", "Done"}}}), 200);
  auto back = expect_status(ann->put("/api/project-items/" + b.ids.at("D") + "/archived", {{"archived", false}}), 200);
  EXPECT_EQ(back["status"], "To do");
  EXPECT_EQ(board(*ann, b.project)["To do"].back(), "D");
  // The single move answers 200, unlike the batch, which answers 204.
  EXPECT_EQ(ann->post("/api/project-items/" + b.ids.at("D") + "/move", {{"status", "Done"}, {"index", 0}}).status, 200);
}

// The body gives the complete new list of columns and, in renames, where the cards of an old name
// go. A target may be a new name or a column that stays, so one map serves both renaming and
// merging.
TEST(Projects, ColumnChangesKeepEveryCardOnTheBoard) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  struct Case {
    std::string name;
    json body;
    long status;
    Columns expected;  // when accepted
  };
  // The swap needs all renames read against the old names at once. Applied one by one, To do would
  // first become Doing and all four cards would then move on together. Names are trimmed before
  // they are compared, so "To do" and " To do " repeat.
  const std::vector<Case> cases = {
      {"renaming keeps the cards", {{"statuses", {"Backlog", "Doing", "Done"}}, {"renames", {{"To do", "Backlog"}}}}, 200,
       {{"Backlog", {"A", "B", "C"}}, {"Doing", {"D"}}, {"Done", {}}}},
      {"removing a column with cards needs a target", {{"statuses", {"To do", "Done"}}}, 409, {}},
      {"removing an empty column needs none", {{"statuses", {"To do", "Doing"}}}, 200,
       {{"To do", {"A", "B", "C"}}, {"Doing", {"D"}}}},
      {"a removed column's cards join the end of the target",
       {{"statuses", {"To do", "Done"}}, {"renames", {{"Doing", "To do"}}}}, 200,
       {{"To do", {"A", "B", "C", "D"}}, {"Done", {}}}},
      {"two columns swap names",
       {{"statuses", {"Doing", "To do", "Done"}}, {"renames", {{"To do", "Doing"}, {"Doing", "To do"}}}}, 200,
       {{"Doing", {"A", "B", "C"}}, {"To do", {"D"}}, {"Done", {}}}},
      {"names repeat", {{"statuses", {"To do", " To do "}}}, 400, {}},
      {"an empty name", {{"statuses", {"To do", " "}}}, 400, {}},
      {"no columns", {{"statuses", json::array()}}, 400, {}},
      {"a rename to a column not in the list", {{"statuses", {"To do", "Doing", "Done"}}, {"renames", {{"Done", "Later"}}}},
       400, {}},
  };
  for (const auto& c : cases) {
    auto b = small_board(*ann);
    auto answer = ann->put("/api/projects/" + b.project["id"].get<std::string>() + "/statuses", c.body);
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.body;
    // The board is compared only for accepted changes, as the refused cases give no expected
    // columns.
    if (c.status == 200) EXPECT_EQ(board(*ann, b.project), c.expected) << c.name;
    // The single conflict case removes Doing, which holds just D, so the message names that column
    // and a count of one.
    if (c.status == 409) EXPECT_EQ(answer.json()["detail"], "“Doing” has 1 card.") << c.name;
  }
}

TEST(Projects, ListKeepsTheUsersOrderAndArchivedProjectsApart) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  std::map<std::string, std::string> ids;
  for (const char* name : {"One", "Two", "Three", "Four"}) ids[name] = make_project(*ann, name)["id"];
  // Returns the names of the first page in the order listed. The query brings its own question
  // mark, or is empty for the plain list.
  auto names = [&](const std::string& query) {
    std::vector<std::string> out;
    const auto page = expect_status(ann->get("/api/projects" + query), 200);
    for (const auto& item : page["items"]) out.push_back(item["name"]);
    return out;
  };
  EXPECT_EQ(names(""), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
  expect_status(ann->put("/api/projects/" + ids["Two"] + "/archived", {{"archived", true}}), 200);
  EXPECT_EQ(names(""), (std::vector<std::string>{"One", "Three", "Four"}));
  EXPECT_EQ(names("?archived=true"), (std::vector<std::string>{"Two"}));
  // With archived projects included, Two is back in its old place between One and Three, so
  // archiving does not lose the position.
  EXPECT_EQ(names("?includeArchived=true"), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
  // Two would match as well but is archived, and a search leaves such projects out unless asked.
  EXPECT_EQ(names("?q=T"), (std::vector<std::string>{"Three"}));

  // Indexes count the projects shown in the current list.
  struct Case {
    std::string name;
    int index;
    std::vector<std::string> expected;
  };
  // The cases build on each other, starting from One, Three, Four. The second takes One out of
  // Four, One, Three and puts it at place 2 of what remains: Four, Three, One. An index of 99
  // means last.
  for (const auto& c : std::vector<Case>{{"Four", 0, {"Four", "One", "Three"}},
                                         {"One", 2, {"Four", "Three", "One"}},
                                         {"Four", 99, {"Three", "One", "Four"}}}) {
    expect_status(ann->post("/api/projects/" + ids[c.name] + "/move", {{"index", c.index}}), 200);
    EXPECT_EQ(names(""), c.expected) << c.name << " to " << c.index;
  }
  // Four projects fill two pages exactly. The second page is full and must still end with a null
  // cursor, so a full page alone is no sign that more follows.
  auto first = expect_status(ann->get("/api/projects?includeArchived=true&limit=2"), 200);
  ASSERT_EQ(first["items"].size(), 2u);
  auto second = expect_status(ann->get("/api/projects?includeArchived=true&limit=2&cursor=" + first["nextCursor"].get<std::string>()), 200);
  EXPECT_EQ(second["items"].size(), 2u);
  EXPECT_TRUE(second["nextCursor"].is_null());

  // A name is trimmed before it is stored, so one made of spaces is empty and refused. The longest
  // accepted name has 100 characters.
  auto renamed = expect_status(ann->patch("/api/projects/" + ids["One"], {{"name", "  First  "}}), 200);
  EXPECT_EQ(renamed["name"], "First");
  EXPECT_EQ(ann->patch("/api/projects/" + ids["One"], {{"name", " "}}).status, 400);
  EXPECT_EQ(ann->patch("/api/projects/" + ids["One"], {{"name", std::string(101, 'x')}}).status, 400);
  EXPECT_EQ(ann->patch("/api/projects/" + ids["One"], {{"name", std::string(100, 'x')}}).status, 200);
}

TEST(Projects, CardsHoldTheirFieldsAndGoWithTheirProject) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  auto project = make_project(*ann, "Plan");
  const std::string project_id = project["id"];
  auto card = expect_status(ann->post("/api/projects/" + project_id + "/items",
                                      {{"title", "Write"}, {"details", "- [ ] outline"}, {"startAt", "2026-12-20T09:00:00+01:00"},
                                       {"dueAt", "2026-12-21T10:00:00Z"}}),
                            201);
  EXPECT_EQ(card["status"], "To do") << "a new card without a column goes to the first";
  // Times may be sent with an offset and come back in UTC with milliseconds: 09:00 at +01:00 is
  // 08:00Z.
  EXPECT_EQ(card["startAt"], "2026-12-20T08:00:00.000Z");
  const std::string id = card["id"];

  struct Case {
    std::string name;
    json body;
    std::string field;
  };
  // The first case sends only a start, so it has to be checked against the due time already
  // stored, 21 December. The error is put on the member that was sent.
  const std::vector<Case> refused = {
      {"start after due", {{"startAt", "2026-12-22T00:00:00Z"}}, "startAt"},
      {"not a time", {{"dueAt", "tomorrow"}}, "dueAt"},
      {"empty title", {{"title", "  "}}, "title"},
      {"title past the limit", {{"title", std::string(501, 'x')}}, "title"},
      {"details past the limit", {{"details", std::string(200001, 'x')}}, "details"},
  };
  for (const auto& c : refused) {
    auto answer = ann->patch("/api/project-items/" + id, c.body);
    EXPECT_EQ(answer.status, 400) << c.name;
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.name;
  }
  // A null clears the due time, whereas a member left out of a patch stays as it is. The title is
  // exactly as long as allowed.
  auto edited = expect_status(ann->patch("/api/project-items/" + id, {{"title", std::string(500, 'x')}, {"dueAt", nullptr}}), 200);
  EXPECT_TRUE(edited["dueAt"].is_null());
  EXPECT_EQ(ann->post("/api/projects/" + project_id + "/items", {{"title", "X"}, {"status", "Later"}}).status, 400);

  // For another account the card and the project do not seem to exist: reading, editing, archiving
  // and deleting all answer 404, which gives away nothing about the id.
  EXPECT_EQ(bob->get("/api/project-items/" + id).status, 404);
  EXPECT_EQ(bob->patch("/api/project-items/" + id, {{"title", "Mine"}}).status, 404);
  EXPECT_EQ(bob->put("/api/project-items/" + id + "/archived", {{"archived", true}}).status, 404);
  EXPECT_EQ(bob->get("/api/projects/" + project_id).status, 404);
  EXPECT_EQ(bob->del("/api/projects/" + project_id).status, 404);

  // The export is taken before the project is deleted. The card is looked for by its details,
  // because the edit above has replaced its title.
  auto files = exported(server, *ann);
  EXPECT_NE(files["projects/projects.jsonl"].find("Plan"), std::string::npos);
  EXPECT_NE(files["projects/cards.jsonl"].find("outline"), std::string::npos);

  ASSERT_EQ(ann->del("/api/projects/" + project_id).status, 204);
  EXPECT_EQ(ann->get("/api/project-items/" + id).status, 404) << "cards go with their project";
}

}  // namespace
}  // namespace morvantile::testing
