/*
 * Grades a response by pairing the card's type with the response's kind and handing the pair to
 * the matching comparison. Typed answers, whether free text or blanks, meet in accepts(), which
 * normalises both sides and may allow a few edits. Choices are compared as sets and numbers within
 * a tolerance. A pair that does not match, or a missing answer, falls through to self-graded.
 */
#include "flashcards/verdict.hpp"

#include "text/unicode_text.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace morvantile::flashcards {

namespace {

using nlohmann::json;

// Without fuzzyMatch the distance is 0, whatever fuzzyDistance says; with it, a missing
// fuzzyDistance means 1.
int allowed_distance(const json& card) {
  return card.value("fuzzyMatch", false) ? static_cast<int>(card.value("fuzzyDistance", 1)) : 0;
}

// Anything that is not an array gives an empty list, and items that are not strings are dropped,
// so callers need no type checks.
std::vector<std::string> strings_of(const json& list) {
  std::vector<std::string> out;
  if (list.is_array())
    for (const auto& item : list)
      if (item.is_string()) out.push_back(item.get<std::string>());
  return out;
}

// Decimal answers are not exact in binary (0.4 - 0.3 is a hair above 0.1),
// so the comparison allows a few units in the last place.
bool within_tolerance(double value, double answer, double tolerance) {
  // The slack grows with the size of the numbers but never falls below 1e-9: for an answer of
  // 2,000,000 and a small tolerance it is 0.002.
  const double slack = 1e-9 * std::max({1.0, std::fabs(answer), std::fabs(tolerance)});
  return std::fabs(value - answer) <= tolerance + slack;
}

Verdict of(bool correct) { return correct ? Verdict::correct : Verdict::incorrect; }

// The set drops repeated picks and iterates in ascending order, so it can be compared directly
// with the sorted correct ids. Picking b, a, b matches a, b; picking a alone does not. A card with
// no correct choice gives incorrect.
Verdict choices_verdict(const json& card, const json& response) {
  std::vector<std::string> correct;
  for (const auto& choice : card.value("choices", json::array()))
    if (choice.value("isCorrect", false)) correct.push_back(choice.value("id", ""));
  std::sort(correct.begin(), correct.end());
  std::set<std::string> picked;
  for (const auto& id : strings_of(response.value("choiceIds", json::array()))) picked.insert(id);
  return of(!correct.empty() && std::vector<std::string>(picked.begin(), picked.end()) == correct);
}

Verdict blanks_verdict(const json& card, const json& response) {
  const auto values = strings_of(response.value("values", json::array()));
  const int distance = allowed_distance(card);
  const auto listed = card.value("blanks", json::array());
  std::vector<json> blanks(listed.begin(), listed.end());
  // Values are matched by index to the blanks in position order, not in the order listed. The
  // stable sort keeps the listed order for equal positions.
  std::stable_sort(blanks.begin(), blanks.end(),
                   [](const json& a, const json& b) { return a.value("position", 0L) < b.value("position", 0L); });
  for (std::size_t i = 0; i < blanks.size(); ++i) {
    auto accepted = strings_of(blanks[i].value("alternatives", json::array()));
    accepted.insert(accepted.begin(), blanks[i].value("answer", ""));
    // A blank without a value is compared as an empty string, and values beyond the last blank are
    // ignored. One wrong blank fails the whole card.
    if (!accepts(i < values.size() ? values[i] : std::string(), accepted, distance)) return Verdict::incorrect;
  }
  return Verdict::correct;
}

}  // namespace

// Keeps one row of the usual table and overwrites it in place. For "ab" and "b" the row goes from
// 0 1 to 1 1 to 2 1, so the distance is 1.
std::size_t edit_distance(const std::u32string& a, const std::u32string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs this old value as its
      // diagonal.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string normalise_answer(const std::string& text) { return text::lower_case(text::collapse_white_space(text)); }

bool accepts(const std::string& typed, const std::vector<std::string>& accepted, int distance) {
  const auto given = text::decode_utf8(normalise_answer(typed));
  const auto limit = static_cast<std::size_t>(std::max(0, distance));
  for (const auto& answer : accepted) {
    const auto expected = text::decode_utf8(normalise_answer(answer));
    const auto gap = given.size() > expected.size() ? given.size() - expected.size() : expected.size() - given.size();
    // The distance is at least the difference in length, so a larger gap rules an answer out
    // without building the table. With a limit of 1, "colour" against "color" has gap 1 and
    // distance 1 and is accepted, while "col" is skipped at gap 3.
    if (gap <= limit && (limit == 0 ? given == expected : edit_distance(given, expected) <= limit)) return true;
  }
  return false;
}

Verdict verdict_of(const json& card, const json& response) {
  const auto type = card.value("type", "");
  const auto kind = response.value("kind", "");
  const auto answer = [&](const char* member) { return card.value(member, json()); };
  const auto value = response.value("value", json());
  if (type == "true_false" && kind == "bool" && answer("boolAnswer").is_boolean())
    return of(value.get<bool>() == answer("boolAnswer").get<bool>());
  if (type == "multiple_choice" && kind == "choices") return choices_verdict(card, response);
  if (type == "fill_blank" && kind == "blanks") return blanks_verdict(card, response);
  if (type == "free_text" && kind == "text") {
    // With no listed answers there is nothing to compare with, so the learner grades it.
    const auto accepted = strings_of(answer("freeTextAnswers"));
    if (accepted.empty()) return Verdict::self_graded;
    return of(accepts(value.get<std::string>(), accepted, allowed_distance(card)));
  }
  if (type == "numeric" && kind == "number" && answer("numericAnswer").is_number())
    return of(within_tolerance(value.get<double>(), answer("numericAnswer").get<double>(),
                               card.value("numericTolerance", 0.0)));
  return Verdict::self_graded;
}

}  // namespace morvantile::flashcards
