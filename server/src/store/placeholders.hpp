#pragma once
// Finds `:name` parameters in a statement (outside quotes and comments, not
// PostgreSQL `::` casts) and rewrites them in an engine's own form.
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::store {

struct ParsedStatement {
  std::string sql;                  // rewritten statement
  std::vector<std::string> names;   // parameter name of each position ($1 = names[0])
};

// Every `:name` becomes `$N`; a name used twice gets one number.
ParsedStatement to_numbered_placeholders(std::string_view sql);
// The distinct names of the statement's parameters, in order of first use.
std::vector<std::string> parameter_names(std::string_view sql);

}  // namespace morvantile::store
