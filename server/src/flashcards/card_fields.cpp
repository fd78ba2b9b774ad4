/*
 * Turns the JSON body of a card into a CardInput and notes wrong fields in the body instead of
 * stopping at the first. read_card settles the type, reads front, back and tags, refuses answer
 * fields of other types, and only then reads the answers of its own type. The helpers record a
 * problem with body.fail and return whatever they could read, so their results count only once
 * body.finish() has let them through.
 */
#include "flashcards/card_fields.hpp"

#include "text/unicode_text.hpp"

#include <cmath>
#include <map>
#include <set>

namespace morvantile::flashcards {

namespace {

using nlohmann::json;

// Doubles as the list of accepted types, since read_card refuses a sent type that has no label. A
// new type needs an entry here, its fields in field_types, a branch in read_card and a mention in
// the error text there.
const std::map<std::string, std::string> type_labels = {{"true_false", "True/False"},
                                                         {"multiple_choice", "Choice"},
                                                         {"fill_blank", "Blank"},
                                                         {"free_text", "Text"},
                                                         {"numeric", "Number"}};

// Which types each answer field belongs to.
const std::map<std::string, std::set<std::string>> field_types = {
    {"boolAnswer", {"true_false"}},
    {"choices", {"multiple_choice"}},
    {"blanks", {"fill_blank"}},
    {"freeTextAnswers", {"free_text"}},
    {"fuzzyMatch", {"fill_blank", "free_text"}},
    {"fuzzyDistance", {"fill_blank", "free_text"}},
    {"numericAnswer", {"numeric"}},
    {"numericTolerance", {"numeric"}},
};

std::string too_long(std::size_t limit) { return "At most " + std::to_string(limit) + " characters."; }

// A trimmed answer text of 1 to 500 code points, or nothing with an error.
std::optional<std::string> answer_text(http::JsonBody& body, const std::string& field, const json& value) {
  if (!value.is_string()) {
    body.fail(field, "invalid_type", "Expected a string.");
    return std::nullopt;
  }
  // Trimming comes first, so a text of spaces only counts as missing and outer spaces do not use
  // up the limit, which is in code points rather than bytes.
  auto text = text::trim_white_space(value.get<std::string>());
  if (text.empty()) {
    body.fail(field, "required", "Required");
    return std::nullopt;
  }
  if (text::code_points(text) > max_answer_length) {
    body.fail(field, "too_long", too_long(max_answer_length));
    return std::nullopt;
  }
  return text;
}

std::vector<std::string> answer_list(http::JsonBody& body, const std::string& field, const json& list,
                                     std::size_t max_entries) {
  std::vector<std::string> out;
  if (!list.is_array()) {
    body.fail(field, "invalid_type", "Expected an array.");
    return out;
  }
  if (list.size() > max_entries) {
    body.fail(field, "too_many", "At most " + std::to_string(max_entries) + " entries.");
    return out;
  }
  // The index goes into the field name of an error, such as blanks/0/alternatives/3. A bad entry
  // is left out and the loop goes on, so several can be reported at once.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (auto text = answer_text(body, field + "/" + std::to_string(i), list[i])) out.push_back(*text);
  return out;
}

std::vector<Choice> read_choices(http::JsonBody& body) {
  std::vector<Choice> choices;
  auto list = body.array("choices", http::Presence::required);
  if (!list) return choices;
  if (list->size() < 2 || list->size() > 10) {
    body.fail("choices", list->size() < 2 ? "too_few" : "too_many",
              list->size() < 2 ? "Add at least 2 choices." : "At most 10 choices.");
    return choices;
  }
  bool any_correct = false;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    const auto field = "choices/" + std::to_string(i);
    if (!item.is_object()) {
      body.fail(field, "invalid_type", "Expected an object.");
      continue;
    }
    // A missing text becomes null and is reported as a wrong type, while a missing isCorrect means
    // false. An isCorrect sent as null is still an error.
    auto text = answer_text(body, field + "/text", item.value("text", json()));
    const auto correct = item.value("isCorrect", json(false));
    if (!correct.is_boolean()) body.fail(field + "/isCorrect", "invalid_type", "Expected a boolean.");
    if (text && correct.is_boolean()) choices.push_back({*text, correct.get<bool>()});
    any_correct = any_correct || (correct.is_boolean() && correct.get<bool>());
  }
  // Asked only when no other error stands, because a choice with an unreadable flag may be the one
  // meant to be correct.
  if (!any_correct && body.ok()) body.fail("choices", "no_correct_choice", "Mark at least one choice correct.");
  return choices;
}

std::vector<Blank> read_blanks(http::JsonBody& body, const std::string& front) {
  std::vector<Blank> blanks;
  auto list = body.array("blanks", http::Presence::required);
  if (!list) return blanks;
  if (list->empty() || list->size() > 20) {
    body.fail("blanks", list->empty() ? "too_few" : "too_many",
              list->empty() ? "Add at least 1 blank." : "At most 20 blanks.");
    return blanks;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    const auto field = "blanks/" + std::to_string(i);
    if (!item.is_object()) {
      body.fail(field, "invalid_type", "Expected an object.");
      continue;
    }
    auto answer = answer_text(body, field + "/answer", item.value("answer", json()));
    // Left out, the alternatives are an empty list. With the answer itself, 19 of them make 20
    // texts for a blank, as many as a free-text card may list.
    auto alternatives = answer_list(body, field + "/alternatives", item.value("alternatives", json::array()), 19);
    if (answer) blanks.push_back({*answer, std::move(alternatives)});
  }
  // Only too few slots are an error: for the front "__ and __" one or two answers pass, while
  // three are refused with "The front has 2 blanks but 3 answers were sent."
  const auto slots = blank_count(front);
  if (slots == 0) {
    body.fail("front", "no_blank", "Type two underscores (__) in the front where the blank goes.");
  } else if (slots < list->size()) {
    body.fail("blanks", "too_many",
              "The front has " + std::to_string(slots) + (slots == 1 ? " blank" : " blanks") + " but " +
                  std::to_string(list->size()) + " answers were sent.");
  }
  return blanks;
}

void read_fuzzy(http::JsonBody& body, CardInput& card) {
  card.fuzzy_match = body.boolean("fuzzyMatch").value_or(false);
  if (auto distance = body.integer("fuzzyDistance")) {
    if (*distance < 1 || *distance > 5)
      body.fail("fuzzyDistance", "out_of_range", "Between 1 and 5");
    else
      card.fuzzy_distance = static_cast<int>(*distance);
  }
}

}  // namespace

std::size_t blank_count(const std::string& front) {
  std::size_t count = 0, run = 0;
  // A run is counted when the character after it arrives, so the added space closes a run at the
  // very end. "a __ b____" gives 2, and the single underscore of "snake_case" gives 0.
  for (char c : front + ' ') {
    if (c == '_') {
      ++run;
      continue;
    }
    if (run >= 2) ++count;
    run = 0;
  }
  return count;
}

std::optional<std::string> type_label(const std::string& type) {
  auto found = type_labels.find(type);
  if (found == type_labels.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> read_tag_name(http::JsonBody& body, const std::string& field, const std::string& typed) {
  auto name = text::trim_white_space(typed);
  if (name.empty()) {
    body.fail(field, "required", "Required");
    return std::nullopt;
  }
  if (text::code_points(name) > max_tag_name_length) {
    body.fail(field, "too_long", too_long(max_tag_name_length));
    return std::nullopt;
  }
  return name;
}

// Fields that are left out take the defaults of CardInput, on an update as well: nothing of the
// stored card but its type is carried over here.
CardInput read_card(http::JsonBody& body, const std::optional<std::string>& stored_type) {
  CardInput card;
  // On an update the type may be left out; when sent, it must be known and equal to the stored
  // one. After an error card.type stays empty, which ends the reading before the answer fields.
  const auto type = body.string("type", stored_type ? http::Presence::optional : http::Presence::required);
  if (type && !type_label(*type))
    body.fail("type", "invalid", "One of true_false, multiple_choice, fill_blank, free_text or numeric.");
  else if (type && stored_type && *type != *stored_type)
    body.fail("type", "immutable", "Card type cannot change after creation.");
  else
    card.type = stored_type.value_or(type.value_or(""));

  if (auto front = body.string("front", http::Presence::required)) {
    card.front = text::trim_white_space(*front);
    if (card.front.empty()) body.fail("front", "required", "Required");
    else if (text::code_points(card.front) > max_side_length) body.fail("front", "too_long", too_long(max_side_length));
  }
  if (auto back = body.string("back")) {
    card.back = *back;
    if (text::code_points(card.back) > max_side_length) body.fail("back", "too_long", too_long(max_side_length));
  }
  if (auto tags = body.array("tags")) {
    // Names are compared in lower case but kept as typed, and the first one wins: Verb, verb, Noun
    // gives Verb, Noun.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < tags->size(); ++i) {
      const auto field = "tags/" + std::to_string(i);
      if (!(*tags)[i].is_string()) {
        body.fail(field, "invalid_type", "Expected a string.");
        continue;
      }
      auto name = read_tag_name(body, field, (*tags)[i].get<std::string>());
      if (name && seen.insert(text::lower_case(*name)).second) card.tags.push_back(*name);
    }
  }
  if (card.type.empty()) {
    body.finish();
    return card;
  }

  // A field sent as null counts as not sent. The label lookup is dereferenced unchecked, so a
  // stored type has to be one of type_labels, as a sent one is by now.
  for (const auto& [field, types] : field_types)
    if (body.has(field) && !body.is_null(field) && !types.count(card.type))
      body.fail(field, "not_for_type", "A " + *type_label(card.type) + " card has no " + field + ".");
  // Errors in the shared fields are thrown before the answers are read, so the branches below can
  // rely on a valid type and front.
  if (!body.ok()) body.finish();

  if (card.type == "true_false") {
    card.bool_answer = body.boolean("boolAnswer", http::Presence::required);
  } else if (card.type == "multiple_choice") {
    card.choices = read_choices(body);
  } else if (card.type == "fill_blank") {
    card.blanks = read_blanks(body, card.front);
    read_fuzzy(body, card);
  } else if (card.type == "free_text") {
    if (auto list = body.array("freeTextAnswers")) card.free_text_answers = answer_list(body, "freeTextAnswers", *list, 20);
    read_fuzzy(body, card);
  } else if (card.type == "numeric") {
    card.numeric_answer = body.number("numericAnswer", http::Presence::required);
    if (auto tolerance = body.number("numericTolerance")) {
      // The finite check is needed beside the comparison because NaN is not below 0.
      if (*tolerance < 0 || !std::isfinite(*tolerance))
        body.fail("numericTolerance", "out_of_range", "At least 0");
      else
        card.numeric_tolerance = *tolerance;
    }
    if (card.numeric_answer && !std::isfinite(*card.numeric_answer))
      body.fail("numericAnswer", "invalid", "Expected a finite number.");
  }
  body.finish();
  return card;
}

}  // namespace morvantile::flashcards
