// Reading mentions and block ids out of note bodies. The mention cases live in
// tests/data/note-mentions.json, which the page's tests read too, so both
// sides keep one set of rules.
#include "notes/block_markers.hpp"
#include "notes/note_mentions.hpp"
#include "notes/note_text.hpp"
#include "notes/plain_mentions.hpp"
#include "support/test_server.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Turns an absent part into JSON null, so that it compares equal to a null in the shared table.
json or_null(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

TEST(NoteMentions, EveryCaseOfTheSharedTable) {
  std::ifstream file(TestServer::source_dir() / "tests/data/note-mentions.json");
  ASSERT_TRUE(file) << "the shared table of mention cases";
  const auto table = json::parse(file);
  // Without this check an empty list would let the loop run zero times and the test pass.
  ASSERT_FALSE(table["cases"].empty());
  for (const auto& example : table["cases"]) {
    SCOPED_TRACE(example["name"].get<std::string>());
    // The positions of a mention count characters of the decoded text, not UTF-8 bytes, so the
    // source is cut from this string and encoded again afterwards.
    const auto text = notes::decode_utf8(example["text"].get<std::string>());
    json found = json::array();
    // Code ranges are worked out first and handed in, which lets find_mentions pass over mentions
    // inside them.
    for (const auto& m : notes::find_mentions(text, notes::find_code(text)))
      found.push_back({{"source", notes::encode_utf8(text.substr(m.start, m.end - m.start))},
                       {"target", m.target},
                       {"heading", or_null(m.heading)},
                       {"blockId", or_null(m.block_id)},
                       {"alias", or_null(m.alias)}});
    EXPECT_EQ(found, example["mentions"]);
  }
}

struct BlockCase {
  const char* name;
  const char* text;
  json blocks;  // [id, line, text, kind] each
};

TEST(NoteBlocks, MarkersNameTheirBlocks) {
  const BlockCase cases[] = {
      {"an inline marker names its line", "First\n- [ ] Buy milk ^milk\n", json::array({{"milk", 2, "Buy milk", "inline"}})},
      {"an own-line marker names the paragraph above", "One\nparagraph\n\n^para\n\nNext",
       json::array({{"para", 1, "One", "own"}})},
      {"below a table, it names the table from its first line",
       "Intro\n\n| a | b |\n| - | - |\n| 1 | 2 |\n\n^tbl\n", json::array({{"tbl", 3, "| a | b |", "own"}})},
      {"below a fence, the whole fenced run", "```\ncode\n\nmore\n```\n\n^code1", json::array({{"code1", 1, "```", "own"}})},
      {"marks come off the summary", "> ## 1. Step one ^s1", json::array({{"s1", 1, "Step one", "inline"}})},
      {"the first of a repeated id wins", "a ^x\nb ^x", json::array({{"x", 1, "a", "inline"}})},
      {"lines inside code carry none", "```\nb ^x\n```\n`c ^y`", json::array()},
      {"a marker needs white space before it", "word^x", json::array()},
      {"a byte-order mark is no white space", "word\xEF\xBB\xBF^x", json::array()},
      {"an own-line marker needs blank lines around", "One\n^x\nTwo", json::array()},
      {"an invalid id is no marker", "Text ^no_underscores", json::array()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = notes::decode_utf8(c.text);
    json found = json::array();
    // Rows are compared as a whole and in order, so an extra block fails a case just as a missing
    // one does.
    for (const auto& b : notes::find_blocks(text, notes::find_code(text)))
      found.push_back({b.id, b.line, b.text, b.kind});
    EXPECT_EQ(found, c.blocks);
  }
}

TEST(NoteBlocks, SummaryTakesMarksOffAndKeepsEightyCharacters) {
  // Quote marks, the bullet, the checkbox and the outer spaces come off together, whatever the
  // spacing between them.
  EXPECT_EQ(notes::block_summary(U"  >> - [x] Done  "), "Done");
  EXPECT_EQ(notes::block_summary(U"12. Twelfth"), "Twelfth");
  // The first 80 characters are 79 letters and the space before "tail"; trimming that space leaves
  // 79. Each é takes two bytes in UTF-8, so a limit counted in bytes would cut the text much
  // earlier.
  EXPECT_EQ(notes::block_summary(std::u32string(79, U'é') + U" tail"), notes::encode_utf8(std::u32string(79, U'é')));
  // A dash counts as a bullet only with white space after it.
  EXPECT_EQ(notes::block_summary(U"-not a bullet"), "-not a bullet");
}

struct PlainCase {
  const char* name;
  const char* text;
  const char* found;  // the matched text, or nullptr
};

TEST(PlainMentions, OnlyWordsOutsideCodeLinksAndAddresses) {
  // The empty alias and the one with square brackets are dropped from the terms; the title comes
  // first, then the aliases that remain.
  const std::vector<std::string> terms = notes::plain_mention_terms("Road Map", {"plan", "", "a [b]"});
  EXPECT_EQ(terms, (std::vector<std::string>{"Road Map", "plan"}));
  // "Earliest" means the position in the text, not in the list of terms: in "a plan for the Road
  // Map" the alias wins although the title is the first term.
  const PlainCase cases[] = {
      {"case does not matter", "see the road map here", "road map"},
      {"the earliest term wins", "a plan for the Road Map", "plan"},
      {"inside a word is no match", "roadmapping and planet", nullptr},
      {"after a backslash is no match", "\\plan", nullptr},
      {"inside code is no match", "`plan` and\n```\nRoad Map\n```", nullptr},
      {"inside a link target is no match", "[text](https://x.org/plan)", nullptr},
      {"inside a link text is no match", "[the plan](x)", nullptr},
      {"inside a web address is no match", "https://example.org/plan/x", nullptr},
      {"inside a mention is no match", "@[0b7e3c1a-5d2f-4e8a-9c1b-2f3a4b5c6d7e|plan]", nullptr},
      {"a later plain one still counts", "`plan` then plan", "plan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto text = notes::decode_utf8(c.text);
    auto found = notes::find_plain_mention(text, terms);
    // A null expectation means that no match may be found; the other cases compare the matched
    // text itself, in the case it has in the body.
    if (!c.found) {
      EXPECT_FALSE(found);
    } else {
      ASSERT_TRUE(found);
      // The pair holds the start and the end of the match, the end being one past its last
      // character, so the length is their difference.
      EXPECT_EQ(notes::encode_utf8(text.substr(found->first, found->second - found->first)), c.found);
    }
  }
}

}  // namespace
}  // namespace morvantile::testing
