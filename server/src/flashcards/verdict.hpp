#pragma once
// The verdict on a review response, by the same rules as the review page:
// answers compare after normalising (trimmed, lower case, white space runs as
// one space); near matches allow an edit distance in code points; choices
// compare as sets of ids; blanks by position; numbers within the tolerance.
// A response of another kind than the card asks for, or a card without an
// answer to compare with, has no automatic verdict (self-graded).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace morvantile::flashcards {

enum class Verdict { correct, incorrect, self_graded };

// Levenshtein distance over code points.
std::size_t edit_distance(const std::u32string& a, const std::u32string& b);
std::string normalise_answer(const std::string& text);
// Whether `typed` is accepted against any of `accepted` within `distance` edits.
bool accepts(const std::string& typed, const std::vector<std::string>& accepted, int distance);

// `card` is the card as the API answers it; `response` the `response` member
// of a rating, already checked for its shape.
Verdict verdict_of(const nlohmann::json& card, const nlohmann::json& response);

}  // namespace morvantile::flashcards
