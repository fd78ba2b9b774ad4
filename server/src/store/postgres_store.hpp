#pragma once
#include "store/store.hpp"

#include <memory>
#include <string>

namespace morvantile::store {

// PostgreSQL through libpq with a connection pool. Serialization failures and
// deadlocks run the transaction again; migrations take an advisory lock.
std::unique_ptr<Store> open_postgres_store(const std::string& url, int pool_size);

}  // namespace morvantile::store
