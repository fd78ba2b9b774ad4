#pragma once
// The API's one value per calendar day of a metric: the entries of each day
// in the account's time zone, combined by the metric's daily rule. A metric
// with one entry a day keeps the latest of a day, so a second entry on the
// same day corrects the day rather than being lost.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/timestamp.hpp"
#include "time/zone_days.hpp"

namespace morvantile::metrics {

struct LoggedValue {
  store::Instant at;
  double value;  // in the metric's unit; 1 or 0 for yes/no
};

struct DailyRule {
  std::string rule;  // sum, avg, max, last, any
  bool yes_no = false;
  bool several_a_day = false;
};

// `entries` in time order; answers [{"day", "value"}] in date order.
nlohmann::json day_values(const std::vector<LoggedValue>& entries, const DailyRule& rule, const time::ZoneDays& zone);

}  // namespace morvantile::metrics
