#pragma once
// A value that may be missing, as JSON: the value, or null.
#include <nlohmann/json.hpp>
#include <optional>

namespace morvantile::http {

template <class T>
nlohmann::json or_null(const std::optional<T>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace morvantile::http
