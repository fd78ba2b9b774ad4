#pragma once
// One result row, read by column name. Getters convert between the forms the
// two engines answer (an SQLite boolean is an integer, for example) and throw
// std::runtime_error naming the column on a null or unconvertible value.
#include "store/value.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::store {

class Row {
 public:
  Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values);

  const Value& at(std::string_view column) const;  // throws when no such column
  bool is_null(std::string_view column) const;

  std::string text(std::string_view column) const;
  std::int64_t integer(std::string_view column) const;
  double real(std::string_view column) const;
  bool boolean(std::string_view column) const;
  Bytes bytes(std::string_view column) const;

  std::optional<std::string> optional_text(std::string_view column) const;
  std::optional<std::int64_t> optional_integer(std::string_view column) const;
  std::optional<double> optional_real(std::string_view column) const;
  std::optional<bool> optional_boolean(std::string_view column) const;

  const std::vector<std::string>& columns() const { return *columns_; }
  const std::vector<Value>& values() const { return values_; }

 private:
  std::shared_ptr<const std::vector<std::string>> columns_;
  std::vector<Value> values_;
};

using Rows = std::vector<Row>;

}  // namespace morvantile::store
