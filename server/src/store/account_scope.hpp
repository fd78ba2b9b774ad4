#pragma once
// The only way handlers reach account data: every statement must use the
// `:account` parameter, which the scope binds to its account id itself. A
// statement without it, or a caller passing its own `account`, is refused
// with std::logic_error before it reaches the database.
//
//   AccountScope scope(tx, request.account());
//   scope.query("SELECT id FROM notes WHERE account_id = :account AND id = :id", {{"id", id}});
#include "store/tx.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvantile::store {

class AccountScope {
 public:
  AccountScope(Tx& tx, std::string account_id);

  const std::string& account_id() const { return account_id_; }
  Engine engine() const { return tx_.engine(); }

  std::int64_t exec(std::string_view sql, Params params = {});
  Rows query(std::string_view sql, Params params = {});
  std::optional<Row> query_one(std::string_view sql, Params params = {});

  // The same transaction for tables that belong to no account, such as the
  // polls everyone votes in, and for administrators' totals across accounts.
  Tx& shared() { return tx_; }

 private:
  Params bind(std::string_view sql, Params params) const;

  Tx& tx_;
  std::string account_id_;
};

}  // namespace morvantile::store
