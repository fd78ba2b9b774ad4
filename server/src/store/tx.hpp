#pragma once
// A running transaction on one connection. Statements use `:name` parameters;
// each engine translates them to its own form.
#include "store/row.hpp"
#include "store/value.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace morvantile::store {

enum class Engine { sqlite, postgresql };

class Tx {
 public:
  virtual ~Tx() = default;
  virtual Engine engine() const = 0;

  // Runs one statement; answers the number of rows it changed.
  virtual std::int64_t exec(std::string_view sql, const Params& params = {}) = 0;
  virtual Rows query(std::string_view sql, const Params& params = {}) = 0;
  std::optional<Row> query_one(std::string_view sql, const Params& params = {});
  // Runs several statements without parameters (schema changes).
  virtual void exec_script(std::string_view sql) = 0;
};

}  // namespace morvantile::store
