// Strings written straight into an answer (the notes tree snapshot) must read exactly as the
// JSON library writes them, escapes and refusals included.
#include "text/json_string.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>

namespace morvantile::text {
namespace {

// What the library answers for the text, or nothing when it refuses it.
std::optional<std::string> library_text(const std::string& text) {
  try {
    return nlohmann::json(text).dump();
  } catch (const nlohmann::json::type_error&) {
    return std::nullopt;
  }
}

// The bytes of a text in hex, for failure messages.
std::string hex(const std::string& text) {
  std::string out;
  for (unsigned char c : text) out += "0123456789abcdef"[c >> 4], out += "0123456789abcdef"[c & 15], out += ' ';
  return out;
}

std::optional<std::string> written_text(const std::string& text) {
  std::string out = "[1,";
  try {
    append_json_string(out, text);
  } catch (const nlohmann::json::type_error&) {
    EXPECT_EQ(out, "[1,") << "a refused text leaves the answer as it was";
    return std::nullopt;
  }
  EXPECT_EQ(out.substr(0, 3), "[1,") << "what came before is kept";
  return out.substr(3);
}

TEST(NotesJsonString, WritesWhatTheLibraryWrites) {
  const std::vector<std::string> cases = {
      "",
      "Plain title",
      "Quote \" and backslash \\ inside",
      "\b\f\n\r\t",
      std::string("nul \0 byte", 10),
      "\x01\x1f\x7f",
      "Café, naïve, 東京, 🙂",
      "\xed\x9f\xbf",      // U+D7FF, the last before the surrogates
      "\xf4\x8f\xbf\xbf",  // U+10FFFF, the last code point
      "\xef\xbb\xbf"
      "BOM",               // U+FEFF is text like any other
      "\xc3",              // cut short at the end
      "\xc3(",             // a lead byte without its continuation
      "\x80",              // a continuation byte alone
      "\xc0\xaf",          // overlong "/"
      "\xe0\x80\xaf",      // overlong, three bytes
      "\xed\xa0\x80",      // a surrogate half
      "\xf4\x90\x80\x80",  // past U+10FFFF
      "\xf5\x80\x80\x80",  // a lead byte that never starts anything
      "ok then \xff",      // an invalid byte after valid text
  };
  for (const auto& text : cases) EXPECT_EQ(written_text(text), library_text(text)) << hex(text);
}

// Random strings over the bytes where escaping and UTF-8 checks turn.
TEST(NotesJsonString, AgreesWithTheLibraryOnRandomText) {
  const std::string alphabet = std::string("a\"\\/\n\x01\x1f\x20\x7f", 9) + std::string(1, '\0') +
                               "\x80\xbf\xc2\xc3\xdf\xe0\xed\xef\xf0\xf4\xf5\xff\xa0\x9f\x90\x8f";
  std::mt19937 random(20261218);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(0, 12);
  int refused = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    for (auto n = length(random); n > 0; --n) text += alphabet[pick(random)];
    const auto expected = library_text(text);
    refused += !expected;
    ASSERT_EQ(written_text(text), expected) << hex(text);
  }
  // Both outcomes were exercised.
  EXPECT_GT(refused, 1000);
  EXPECT_LT(refused, 19000);
}

}  // namespace
}  // namespace morvantile::text
