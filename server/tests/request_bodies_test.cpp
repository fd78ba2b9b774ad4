// Hostile requests against the real server on the run's engine: JSON nesting
// that would exhaust the stack, too many values, U+0000 in text (which
// PostgreSQL cannot store), addresses that are not UTF-8 and forged cursors.
// Each is a 400 problem that changes nothing, and the server keeps answering.
#include <gtest/gtest.h>

#include "notes_fixture.hpp"
#include "store/tx.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

// `[[[...]]]` nested `depth` deep, as text.
std::string nested_lists(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// `{"a":{"a":...{}}}`, `depth` objects deep, as text.
std::string nested_objects(std::size_t depth) {
  // The loop starts at 1 because the innermost `{}` is itself one level: depth 3 writes two
  // openers, `{}` and two closers, giving `{"a":{"a":{}}}`. The depth must be at least 1, since
  // `depth - 1` is unsigned and would wrap at 0.
  std::string text;
  for (std::size_t i = 1; i < depth; ++i) text += "{\"a\":";
  text += "{}";
  text += std::string(depth - 1, '}');
  return text;
}

struct Sent {
  std::string method, path, body;
};

// The body goes out as the text it is, so a case can hold nesting that the test never has to build
// or dump as a JSON value.
HttpResponse send(HttpClient& client, const Sent& sent) {
  return client.request(sent.method, sent.path, sent.body, "application/json");
}

TEST(RequestBodies, DeepNestingIsRefusedWithoutHarm) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto note = make_note(*ann, "Plain");
  const std::string path = "/api/notes/" + note["id"].get<std::string>();
  // 400000 opening and as many closing brackets. They are made as plain text because `json::dump`
  // recurses, and dumping a value this deep could exhaust the test's own stack.
  const auto deep = nested_lists(400000);  // 800 KB, within the body limits
  const std::vector<Sent> cases = {
      {"PATCH", "/api/account", "{\"settings\":{\"x\":" + deep + "}}"},
      {"PATCH", path, "{\"version\":1,\"tags\":" + deep + "}"},
      {"PATCH", path, "{\"version\":1,\"aliases\":" + deep + "}"},
      {"POST", "/api/notes", "{\"title\":" + deep + "}"},
      {"POST", "/api/beacon", nested_lists(30000)},  // within its smaller limit
      {"POST", "/api/iam/magic-link", "{\"email\":" + deep + "}"},
  };
  for (const auto& c : cases) {
    auto answer = send(*ann, c);
    EXPECT_EQ(answer.status, 400) << c.method << " " << c.path << ": " << answer.body.substr(0, 200);
    // Asked after each case, with the same session, so that a crash is pinned on the request that
    // caused it. It is an ASSERT because the cases after a dead server would say nothing.
    ASSERT_EQ(ann->get("/api/iam/me").status, 200)
        << "the server stopped answering after " << c.method << " " << c.path;
  }
  // Comparing the whole note with the one answered at its creation catches a change to any field,
  // the version included.
  EXPECT_EQ(expect_status(ann->get(path), 200), note);
}

// Each limit is tried on both sides: 64 levels and 20000 values are accepted, one more of either
// is refused. A limit that is off by one in either direction fails one of the four cases.
TEST(RequestBodies, NestingAndValueCountsAreLimitedAtTheirLimits) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // The body itself is one level and `settings` another.
  const auto settings_of_depth = [](std::size_t depth) { return "{\"settings\":" + nested_objects(depth - 1) + "}"; };
  // The body, "settings", its object, "x" and its list are five values.
  const auto settings_of_values = [](std::size_t values) {
    // With 20000 values the list gets 19995 zeros, and the five around them make up the rest.
    // `values` must be at least 5, or the unsigned subtraction wraps; exactly 5 gives an empty
    // list.
    std::string list;
    for (std::size_t i = 0; i < values - 5; ++i) list += i ? ",0" : "0";
    return "{\"settings\":{\"x\":[" + list + "]}}";
  };
  struct Case {
    std::string body;
    long status;
  };
  const std::vector<Case> cases = {
      {settings_of_depth(64), 200},
      {settings_of_depth(65), 400},
      {settings_of_values(20000), 200},
      {settings_of_values(20001), 400},
  };
  for (const auto& c : cases) {
    auto answer = ann->request("PATCH", "/api/account", c.body, "application/json");
    EXPECT_EQ(answer.status, c.status) << c.body.substr(0, 80) << ": " << answer.body.substr(0, 200);
    // An accepted body must also come back whole, so a 200 that had cut off deep or late values
    // would fail. The second accepted case has no trace of the first one's `a` key, so the new
    // settings have to replace the old ones rather than merge with them.
    if (c.status == 200) EXPECT_EQ(answer.json()["settings"], json::parse(c.body)["settings"]);
  }
}

TEST(RequestBodies, TextWithUPlus0000IsRefusedInEveryField) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto folder = make_folder(*ann, "Folder");
  const auto note = make_note(*ann, "Note", folder["id"].get<std::string>());
  const auto tag = expect_status(ann->post("/api/note-tags", {{"name", "tag"}}), 201);
  const std::string nul("a\0b", 3);
  const std::string n = "/api/notes/" + note["id"].get<std::string>();
  const std::string f = "/api/note-folders/" + folder["id"].get<std::string>();
  const std::string t = "/api/note-tags/" + tag["id"].get<std::string>();
  const std::vector<Sent> cases = {
      {"PATCH", n, json{{"version", 1}, {"body", "x" + nul}}.dump()},
      {"PATCH", n, json{{"version", 1}, {"title", nul}}.dump()},
      {"PATCH", n, json{{"version", 1}, {"tags", {nul}}}.dump()},
      {"PATCH", n, json{{"version", 1}, {"aliases", {nul}}}.dump()},
      {"POST", "/api/notes", json{{"title", nul}}.dump()},
      {"POST", "/api/note-folders", json{{"name", nul}, {"parentId", nullptr}}.dump()},
      {"PATCH", f, json{{"name", nul}}.dump()},
      {"POST", "/api/note-tags", json{{"name", nul}}.dump()},
      {"PATCH", t, json{{"name", nul}}.dump()},
      {"PATCH", "/api/account", json{{"name", nul}}.dump()},
      {"PATCH", "/api/account", json{{"settings", {{"greeting", nul}}}}.dump()},
  };
  // Both are read after the folder, note and tag exist and before the first refused request, so
  // that the comparisons below show only what those requests changed.
  const auto account = expect_status(ann->get("/api/account"), 200);
  const auto tree = expect_status(ann->get("/api/notes/tree"), 200);
  for (const auto& c : cases) {
    auto answer = send(*ann, c);
    EXPECT_EQ(answer.status, 400) << c.method << " " << c.path << " " << c.body << ": " << answer.body;
  }
  EXPECT_EQ(expect_status(ann->get("/api/account"), 200), account);
  EXPECT_EQ(expect_status(ann->get("/api/notes/tree"), 200), tree);
  EXPECT_EQ(expect_status(ann->get(n), 200), note);
  // One tag means that neither the refused POST nor the refused `tags` of the note left a second
  // one behind.
  EXPECT_EQ(expect_status(ann->get("/api/note-tags"), 200)["items"].size(), 1u);
}

TEST(RequestBodies, AddressesThatAreNotUtf8TextAreRefused) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  // Each address breaks in its own way: `%ff%fe` can never occur in UTF-8, `%00` is valid UTF-8
  // but is U+0000, `%c3%28` follows a two-byte lead with "(", and `%e2%82` stops one byte short of
  // a three-byte character. Paths and query values are both covered.
  for (const char* path : {"/api/account/exports/%ff%fe/download", "/api/notes/%00", "/api/note-tags?q=a%00b",
                           "/api/note-tags?q=%c3%28", "/api/notes/children?folderId=%e2%82"}) {
    auto answer = ann->get(path);
    EXPECT_EQ(answer.status, 400) << path << ": " << answer.body;
    EXPECT_EQ(answer.json()["code"], "bad_request") << path;
  }
}

// A cursor as the server writes one: base64url of a JSON array, no padding.
std::string cursor_of(const json& key) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const std::string text = key.dump();
  std::string out;
  // `bits` takes in bytes at the low end, and only its lowest `count` bits are still to be
  // written, 13 at most. Older bits may run off the top, because the mask with 63 ignores them.
  // `["x"]` is 5 bytes or 40 bits: six full characters and 4 bits over, giving `WyJ4Il0`.
  unsigned bits = 0;
  int count = 0;
  for (unsigned char c : text) {
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) out += alphabet[(bits >> (count -= 6)) & 63];
  }
  // The 2 or 4 bits left over are moved to the top of a last group of six, with zeros below.
  if (count) out += alphabet[(bits << (6 - count)) & 63];
  return out;
}

TEST(RequestBodies, ForgedCursorsAreRefusedNotFailures) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const bool postgresql = server.engine() == store::Engine::postgresql;
  const std::vector<std::string> lists = {"/api/notes/children", "/api/notes/trash", "/api/note-folders/trash",
                                          "/api/note-tags", "/api/account/exports"};
  // These cursors decode without trouble; what is wrong is inside: types out of place, a number
  // beyond 64 bits, a month 13, too few parts.
  const std::vector<json> keys = {
      json::array({"text", "where", "a number goes"}), json::array({true, false, true}), json::array({1.5, 2, 3}),
      json::array({99999999999999999999.0, "x", "y"}), json::array({"2026-13-45", 7}),   json::array({"x"}),
  };
  for (const auto& list : lists) {
    for (const auto& key : keys) {
      auto answer = ann->get(list + "?cursor=" + cursor_of(key));
      // A key may happen to suit one list and not another, so 200 and 400 both pass here, but a
      // server error never does.
      EXPECT_LT(answer.status, 500) << list << " " << key.dump() << ": " << answer.body;
      if (answer.status != 200) EXPECT_EQ(answer.status, 400) << list << " " << key.dump() << ": " << answer.body;
      // SQLite compares values of any type; PostgreSQL refuses the wrong ones.
      if (postgresql && key == keys[0] && list == lists[0]) EXPECT_EQ(answer.status, 400) << answer.body;
    }
  }
}

TEST(RequestBodies, ManyLargeBodiesAtOnceAreAllAnswered) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  const auto note = make_note(*ann, "Large");
  const std::string large(900'000, 'x');
  // All 24 clients share one session and claim version 1 of the same note, about 21.6 MB of text
  // in flight. The number at the end makes every body different.
  const auto answers = all_at_once(server, session_token_of(*ann), 24, [&](HttpClient& client, int i) {
    return client.patch("/api/notes/" + note["id"].get<std::string>(),
                        {{"version", 1}, {"body", large + std::to_string(i)}});
  });
  int saved = 0;
  for (const auto& answer : answers) {
    EXPECT_TRUE(answer.status == 200 || answer.status == 409) << answer.status << " " << answer.body.substr(0, 200);
    saved += answer.status == 200;
  }
  // The first save moves the note past version 1, so the others must get 409. A second 200 would
  // mean that one save had silently overwritten another.
  EXPECT_EQ(saved, 1);
}

}  // namespace
}  // namespace morvantile::testing
