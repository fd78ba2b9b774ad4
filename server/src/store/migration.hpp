#pragma once
// Versioned schema changes of one feature area. Applied at start, in order of
// the area's rank, then version; each in its own transaction, recorded in the
// table `schema_migrations`. Portable column types: TEXT, BIGINT, DOUBLE
// PRECISION, BOOLEAN, BYTEA; instants as TEXT (see store/timestamp.hpp).
#include "store/tx.hpp"

#include <functional>
#include <string>
#include <vector>

namespace morvantile::store {

struct Migration {
  std::string area;     // "iam", "account", ...
  int version = 0;      // 1, 2, 3 ... within the area
  std::string name;     // what it does, for the record
  std::function<void(Tx&)> apply;

  // A migration that runs one portable SQL script.
  static Migration script(std::string area, int version, std::string name, std::string sql);
};

}  // namespace morvantile::store
