#include "metrics/unit_kinds.hpp"

#include <algorithm>
#include <array>

namespace morvantile::metrics {

namespace {

constexpr std::array<std::string_view, 9> unit_kinds = {"percent", "duration", "distance", "volume", "weight",
                                                        "energy",  "boolean",  "scalar",   "likert"};
constexpr std::array<std::string_view, 5> daily_rules = {"sum", "avg", "max", "last", "any"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool adds_up(std::string_view kind) {
  return kind == "duration" || kind == "distance" || kind == "volume" || kind == "energy";
}

}  // namespace

bool is_unit_kind(std::string_view kind) { return contains(unit_kinds, kind); }
bool is_daily_rule(std::string_view rule) { return contains(daily_rules, rule); }

bool rule_fits_kind(std::string_view rule, std::string_view kind) {
  if (kind == "boolean") return rule == "any" || rule == "last";
  return rule == "sum" || rule == "avg" || rule == "max" || rule == "last";
}

KindDefaults defaults_for(std::string_view kind) {
  if (adds_up(kind)) return {true, "sum"};
  if (kind == "boolean") return {false, "any"};
  if (kind == "likert") return {false, "avg"};
  return {false, "last"};
}

ValueRange value_range(const UnitScale& unit) {
  if (unit.kind == "scalar" || unit.kind == "boolean") return {};
  if (unit.kind == "likert") return {0.0, 4.0};
  const double at_zero = (0 - unit.offset) / unit.factor;
  if (unit.kind == "percent") {
    const double at_one = (1 - unit.offset) / unit.factor;
    return {std::min(at_zero, at_one), std::max(at_zero, at_one)};
  }
  return {at_zero, std::nullopt};
}

double convert(double value, const UnitScale& from, const UnitScale& to) {
  if (from.factor == to.factor && from.offset == to.offset) return value;
  return (value * from.factor + from.offset - to.offset) / to.factor;
}

}  // namespace morvantile::metrics
