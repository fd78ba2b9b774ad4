#include "store/migration.hpp"

namespace morvantile::store {

Migration Migration::script(std::string area, int version, std::string name, std::string sql) {
  return Migration{std::move(area), version, std::move(name), [sql = std::move(sql)](Tx& tx) { tx.exec_script(sql); }};
}

}  // namespace morvantile::store
