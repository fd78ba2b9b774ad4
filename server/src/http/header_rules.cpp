#include "http/header_rules.hpp"

#include <strings.h>

namespace morvantile::http {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

bool path_matches_pattern(std::string_view pattern, std::string_view path) {
  if (pattern.empty()) return path.empty();
  if (pattern.front() == '*') {
    for (std::size_t skip = 0; skip <= path.size(); ++skip)
      if (path_matches_pattern(pattern.substr(1), path.substr(skip))) return true;
    return false;
  }
  if (pattern.front() == ':' && pattern.size() > 1) {
    std::size_t name_end = 1;
    while (name_end < pattern.size() && pattern[name_end] != '/' && pattern[name_end] != '*') ++name_end;
    std::size_t segment_end = path.find('/');
    if (segment_end == std::string_view::npos) segment_end = path.size();
    if (segment_end == 0) return false;
    return path_matches_pattern(pattern.substr(name_end), path.substr(segment_end));
  }
  if (path.empty() || pattern.front() != path.front()) return false;
  return path_matches_pattern(pattern.substr(1), path.substr(1));
}

HeaderRules HeaderRules::parse(std::string_view text) {
  HeaderRules rules;
  Rule* current = nullptr;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    std::string_view content = trim(line);
    if (content.empty() || content.front() == '#') continue;
    bool indented = line.front() == ' ' || line.front() == '\t';
    if (!indented) {
      // Only same-origin path patterns apply here; full URLs name other hosts.
      if (content.front() == '/') {
        rules.rules_.push_back(Rule{std::string(content), {}});
        current = &rules.rules_.back();
      } else {
        current = nullptr;
      }
      continue;
    }
    auto colon = content.find(':');
    if (!current || colon == std::string_view::npos || colon == 0) continue;
    current->headers.emplace_back(std::string(trim(content.substr(0, colon))), std::string(trim(content.substr(colon + 1))));
  }
  return rules;
}

std::vector<std::pair<std::string, std::string>> HeaderRules::headers_for(std::string_view path) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& rule : rules_) {
    if (!path_matches_pattern(rule.pattern, path)) continue;
    for (const auto& [name, value] : rule.headers) {
      bool joined = false;
      for (auto& [have, existing] : out)
        if (same_name(have, name)) existing += ", " + value, joined = true;
      if (!joined) out.emplace_back(name, value);
    }
  }
  return out;
}

}  // namespace morvantile::http
