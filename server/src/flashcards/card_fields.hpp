#pragma once
// Reading a card payload (create and update) with its limits and the rules
// that tie answer fields to the card type; every wrong field is reported.
#include "http/json_body.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace morvantile::flashcards {

inline constexpr std::size_t max_side_length = 10000;
inline constexpr std::size_t max_tag_name_length = 50;
inline constexpr std::size_t max_answer_length = 500;
inline constexpr std::size_t max_search_length = 200;

struct Choice {
  std::string text;
  bool correct = false;
};

struct Blank {
  std::string answer;
  std::vector<std::string> alternatives;
};

struct CardInput {
  std::string type;
  std::string front;
  std::string back;
  std::vector<std::string> tags;  // trimmed names, repeats (ignoring case) dropped
  std::optional<bool> bool_answer;
  std::optional<double> numeric_answer;
  double numeric_tolerance = 0;
  std::vector<std::string> free_text_answers;
  bool fuzzy_match = false;
  int fuzzy_distance = 1;
  std::vector<Choice> choices;
  std::vector<Blank> blanks;
};

// Blanks of a fill-blank front: runs of two or more underscores.
std::size_t blank_count(const std::string& front);
// The label of a card type ("True/False", ...), or nothing for an unknown type.
std::optional<std::string> type_label(const std::string& type);

// Throws Problem::invalid naming every wrong field. `stored_type` is the
// type of the card being updated (which never changes).
CardInput read_card(http::JsonBody& body, const std::optional<std::string>& stored_type);
// A tag name: trimmed, 1 to 50 code points; nothing (and a field error) otherwise.
std::optional<std::string> read_tag_name(http::JsonBody& body, const std::string& field, const std::string& typed);

}  // namespace morvantile::flashcards
