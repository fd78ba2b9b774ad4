#include "store/account_scope.hpp"

#include "store/placeholders.hpp"

#include <algorithm>
#include <stdexcept>

namespace morvantile::store {

AccountScope::AccountScope(Tx& tx, std::string account_id) : tx_(tx), account_id_(std::move(account_id)) {
  if (account_id_.empty()) throw std::logic_error("an account scope needs an account id");
}

Params AccountScope::bind(std::string_view sql, Params params) const {
  auto names = parameter_names(sql);
  if (std::find(names.begin(), names.end(), "account") == names.end())
    throw std::logic_error("statement in an account scope does not use :account: " + std::string(sql));
  for (const auto& [name, value] : params)
    if (name == "account") throw std::logic_error("the account scope binds :account itself");
  params.emplace_back("account", account_id_);
  return params;
}

std::int64_t AccountScope::exec(std::string_view sql, Params params) { return tx_.exec(sql, bind(sql, std::move(params))); }

Rows AccountScope::query(std::string_view sql, Params params) { return tx_.query(sql, bind(sql, std::move(params))); }

std::optional<Row> AccountScope::query_one(std::string_view sql, Params params) {
  return tx_.query_one(sql, bind(sql, std::move(params)));
}

}  // namespace morvantile::store
