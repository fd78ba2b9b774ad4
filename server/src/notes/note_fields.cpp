#include "notes/note_fields.hpp"

#include "notes/note_limits.hpp"
#include "notes/note_text.hpp"
#include "store/uuid.hpp"

#include <algorithm>

namespace morvantile::notes {

std::optional<std::string> read_title(http::JsonBody& body) {
  auto title = body.string("title");
  if (!title) return std::nullopt;
  if (code_points(*title) > max_title_characters) {
    body.fail("title", "too_long", "A title is at most " + std::to_string(max_title_characters) + " characters.");
    return std::nullopt;
  }
  if (title->find_first_of("\r\n") != std::string::npos) {
    body.fail("title", "invalid", "A title is one line.");
    return std::nullopt;
  }
  // A title of only white space is no title.
  if (trim_white_space(*title).empty()) return std::string();
  return title;
}

std::optional<std::string> read_body(http::JsonBody& body) {
  auto text = body.string("body");
  if (text && text->size() > max_body_bytes) {
    body.fail("body", "too_long", "A note is at most " + std::to_string(max_body_bytes / 1000) + " kB of text.");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> normalize_tag(http::JsonBody& body, const std::string& field, const std::string& typed) {
  auto name = trim_white_space(typed);
  name.erase(0, name.find_first_not_of("#@") == std::string::npos ? name.size() : name.find_first_not_of("#@"));
  name = lower_case(name);
  if (name.empty()) return body.fail(field, "required", "Type a tag name."), std::nullopt;
  if (has_white_space(name)) return body.fail(field, "invalid", "Tags cannot contain spaces."), std::nullopt;
  if (code_points(name) > max_tag_characters)
    return body.fail(field, "too_long", "Tags are at most 50 characters."), std::nullopt;
  return name;
}

std::optional<std::vector<std::string>> read_tags(http::JsonBody& body) {
  auto list = body.array("tags");
  if (!list) return std::nullopt;
  if (list->size() > max_tags_per_note) {
    body.fail("tags", "too_many", "A note has at most " + std::to_string(max_tags_per_note) + " tags.");
    return std::nullopt;
  }
  std::vector<std::string> names;
  bool valid = true;
  for (const auto& item : *list) {
    if (!item.is_string()) {
      body.fail("tags", "invalid_type", "Tags are strings.");
      return std::nullopt;
    }
    auto name = normalize_tag(body, "tags", item.get<std::string>());
    if (!name) valid = false;
    else if (std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
  }
  if (!valid) return std::nullopt;
  return names;
}

std::optional<std::vector<std::string>> read_aliases(http::JsonBody& body) {
  auto list = body.array("aliases");
  if (!list) return std::nullopt;
  if (list->size() > max_aliases_per_note) {
    body.fail("aliases", "too_many", "A note has at most " + std::to_string(max_aliases_per_note) + " aliases.");
    return std::nullopt;
  }
  std::vector<std::string> aliases;
  for (const auto& item : *list) {
    if (!item.is_string()) return body.fail("aliases", "invalid_type", "Aliases are strings."), std::nullopt;
    auto alias = trim_white_space(item.get<std::string>());
    if (alias.empty()) continue;
    if (code_points(alias) > max_alias_characters || alias.find_first_of("\r\n") != std::string::npos) {
      body.fail("aliases", "invalid", "An alias is one line of at most " + std::to_string(max_alias_characters) +
                                          " characters.");
      return std::nullopt;
    }
    if (std::find(aliases.begin(), aliases.end(), alias) == aliases.end()) aliases.push_back(alias);
  }
  return aliases;
}

std::optional<std::string> read_folder_reference(http::JsonBody& body, const std::string& field, bool& present) {
  present = body.has(field);
  auto id = body.string(field);
  if (id && !store::is_uuid(*id)) {
    body.fail(field, "not_found", "This folder does not exist or is in the trash.");
    return std::nullopt;
  }
  return id;
}

}  // namespace morvantile::notes
