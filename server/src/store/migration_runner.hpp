#pragma once
// Applies migrations in order, each in its own write transaction together with
// its record in `schema_migrations`. `lock` runs first in every transaction so
// servers starting at once take turns (PostgreSQL: an advisory lock).
#include "store/migration.hpp"
#include "store/tx.hpp"

#include <functional>
#include <vector>

namespace morvantile::store {

using TransactionRunner = std::function<void(const std::function<void(Tx&)>&)>;

void apply_migrations(const std::vector<Migration>& migrations, const TransactionRunner& write_transaction,
                      const std::function<void(Tx&)>& lock);

}  // namespace morvantile::store
