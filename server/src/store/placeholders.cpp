#include "store/placeholders.hpp"

#include <algorithm>

namespace morvantile::store {

namespace {
bool name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool name_char(char c) { return name_start(c) || (c >= '0' && c <= '9'); }

// Calls `on_name(position, length)` for each `:name`; copies the rest through `on_text`.
template <class Text, class Name>
void scan(std::string_view sql, Text on_text, Name on_name) {
  std::size_t i = 0, plain = 0;
  auto flush = [&](std::size_t upto) {
    if (upto > plain) on_text(sql.substr(plain, upto - plain));
  };
  while (i < sql.size()) {
    char c = sql[i];
    if (c == '\'' || c == '"') {  // quoted text or identifier; doubled quotes stay inside
      std::size_t j = i + 1;
      while (j < sql.size()) {
        if (sql[j] == c) {
          if (j + 1 < sql.size() && sql[j + 1] == c) { j += 2; continue; }
          break;
        }
        ++j;
      }
      i = std::min(j + 1, sql.size());
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      auto end = sql.find('\n', i);
      i = end == std::string_view::npos ? sql.size() : end;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      auto end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? sql.size() : end + 2;
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      i += 2;  // a PostgreSQL cast
    } else if (c == ':' && i + 1 < sql.size() && name_start(sql[i + 1]) && (i == 0 || !name_char(sql[i - 1]))) {
      std::size_t j = i + 1;
      while (j < sql.size() && name_char(sql[j])) ++j;
      flush(i);
      on_name(sql.substr(i + 1, j - i - 1));
      i = j;
      plain = j;
    } else {
      ++i;
    }
  }
  flush(sql.size());
}
}  // namespace

ParsedStatement to_numbered_placeholders(std::string_view sql) {
  ParsedStatement parsed;
  scan(
      sql, [&](std::string_view text) { parsed.sql += text; },
      [&](std::string_view name) {
        auto it = std::find(parsed.names.begin(), parsed.names.end(), name);
        if (it == parsed.names.end()) it = parsed.names.insert(parsed.names.end(), std::string(name));
        parsed.sql += "$" + std::to_string(it - parsed.names.begin() + 1);
      });
  return parsed;
}

std::vector<std::string> parameter_names(std::string_view sql) {
  std::vector<std::string> names;
  scan(
      sql, [](std::string_view) {},
      [&](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
      });
  return names;
}

}  // namespace morvantile::store
