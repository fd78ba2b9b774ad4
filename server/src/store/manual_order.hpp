#pragma once
// The account's own order of the rows of a table with `position` and
// `archived_at`: moving a row to an index among the rows that are not
// archived, which keep their places around the archived ones.
#include <cstdint>
#include <string>

#include "store/account_scope.hpp"

namespace morvantile::store {

// `table` is the code's own name, never outside input. An index past the end
// places the row after the last row that is not archived. Every row whose
// place changes is numbered afresh.
void move_to_index(AccountScope& scope, const std::string& table, const std::string& id, std::int64_t index);

}  // namespace morvantile::store
