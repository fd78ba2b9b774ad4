#pragma once
#include "store/store.hpp"

#include <filesystem>
#include <memory>

namespace morvantile::store {

// SQLite in WAL mode with foreign keys on and a busy timeout; one connection
// per worker at a time from a small pool.
std::unique_ptr<Store> open_sqlite_store(const std::filesystem::path& file, int pool_size);

}  // namespace morvantile::store
