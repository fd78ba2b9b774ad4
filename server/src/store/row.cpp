#include "store/row.hpp"

#include <charconv>
#include <stdexcept>

namespace morvantile::store {

namespace {
[[noreturn]] void wrong(std::string_view column, const char* wanted) {
  throw std::runtime_error("column " + std::string(column) + " is not " + wanted);
}
}  // namespace

Row::Row(std::shared_ptr<const std::vector<std::string>> columns, std::vector<Value> values)
    : columns_(std::move(columns)), values_(std::move(values)) {}

const Value& Row::at(std::string_view column) const {
  for (std::size_t i = 0; i < columns_->size(); ++i)
    if ((*columns_)[i] == column) return values_[i];
  throw std::runtime_error("no column " + std::string(column) + " in the result");
}

bool Row::is_null(std::string_view column) const { return at(column).is_null(); }

std::optional<std::string> Row::optional_text(std::string_view column) const {
  const auto& v = at(column).variant();
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* b = std::get_if<Bytes>(&v)) return b->data;
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  wrong(column, "text");
}

std::optional<std::int64_t> Row::optional_integer(std::string_view column) const {
  const auto& v = at(column).variant();
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* d = std::get_if<double>(&v)) {
    if (*d == static_cast<double>(static_cast<std::int64_t>(*d))) return static_cast<std::int64_t>(*d);
  }
  if (auto* s = std::get_if<std::string>(&v)) {
    std::int64_t out = 0;
    auto [end, error] = std::from_chars(s->data(), s->data() + s->size(), out);
    if (error == std::errc() && end == s->data() + s->size()) return out;
  }
  wrong(column, "an integer");
}

std::optional<double> Row::optional_real(std::string_view column) const {
  const auto& v = at(column).variant();
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (auto* s = std::get_if<std::string>(&v)) {
    try {
      std::size_t used = 0;
      double out = std::stod(*s, &used);
      if (used == s->size()) return out;
    } catch (const std::exception&) {
    }
  }
  wrong(column, "a number");
}

std::optional<bool> Row::optional_boolean(std::string_view column) const {
  const auto& v = at(column).variant();
  if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i != 0;
  wrong(column, "a boolean");
}

namespace {
template <class T>
T required(std::optional<T> value, std::string_view column) {
  if (!value) throw std::runtime_error("column " + std::string(column) + " is null");
  return std::move(*value);
}
}  // namespace

std::string Row::text(std::string_view column) const { return required(optional_text(column), column); }
std::int64_t Row::integer(std::string_view column) const { return required(optional_integer(column), column); }
double Row::real(std::string_view column) const { return required(optional_real(column), column); }
bool Row::boolean(std::string_view column) const { return required(optional_boolean(column), column); }

Bytes Row::bytes(std::string_view column) const {
  const auto& v = at(column).variant();
  if (auto* b = std::get_if<Bytes>(&v)) return *b;
  if (auto* s = std::get_if<std::string>(&v)) return Bytes{*s};
  if (std::holds_alternative<std::monostate>(v)) throw std::runtime_error("column " + std::string(column) + " is null");
  wrong(column, "bytes");
}

}  // namespace morvantile::store
