#pragma once
// Unit kinds and daily rules of metrics: which rules a kind offers, the
// defaults a new metric starts from, the range a unit bounds values to, and
// converting a value between two units of one kind.
#include <optional>
#include <string>
#include <string_view>

namespace morvantile::metrics {

bool is_unit_kind(std::string_view kind);
bool is_daily_rule(std::string_view rule);
// `any` and `last` for yes/no units; `sum`, `avg`, `max` and `last` otherwise.
bool rule_fits_kind(std::string_view rule, std::string_view kind);

struct KindDefaults {
  bool allow_multiple_per_day;
  std::string daily_rule;
};
KindDefaults defaults_for(std::string_view kind);

struct UnitScale {
  std::string kind;
  double factor = 1;
  double offset = 0;
};

struct ValueRange {
  std::optional<double> min;
  std::optional<double> max;
};
ValueRange value_range(const UnitScale& unit);

// The same quantity in another unit of the kind: v × f + o = v' × f' + o'.
double convert(double value, const UnitScale& from, const UnitScale& to);

}  // namespace morvantile::metrics
