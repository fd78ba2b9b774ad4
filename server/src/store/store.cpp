#include "store/store.hpp"

#include "store/postgres_store.hpp"
#include "store/sqlite_store.hpp"
#include "store/store_error.hpp"

#include <filesystem>

namespace morvantile::store {

std::unique_ptr<Store> Store::open(const std::string& url, int pool_size) {
  if (url.rfind("sqlite:", 0) == 0) {
    std::filesystem::path file = url.substr(7);
    if (file.empty()) throw StoreError(StoreError::Kind::unavailable, "the sqlite: address names no file");
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    return open_sqlite_store(file, pool_size);
  }
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return open_postgres_store(url, pool_size);
  throw StoreError(StoreError::Kind::unavailable, "unknown database address (use sqlite:PATH or postgresql://...)");
}

}  // namespace morvantile::store
