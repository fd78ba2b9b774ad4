#pragma once
// The `_headers` file of the web build: a path pattern on its own line, then
// indented `Name: value` lines. `*` matches any run of characters, `:name` one
// path segment; `#` starts a comment. Every matching rule applies, in file
// order; a header set by several rules gets their values joined with ", ".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvantile::http {

class HeaderRules {
 public:
  static HeaderRules parse(std::string_view text);

  std::vector<std::pair<std::string, std::string>> headers_for(std::string_view path) const;
  bool empty() const { return rules_.empty(); }

 private:
  struct Rule {
    std::string pattern;
    std::vector<std::pair<std::string, std::string>> headers;
  };
  std::vector<Rule> rules_;
};

bool path_matches_pattern(std::string_view pattern, std::string_view path);

}  // namespace morvantile::http
