#include "metrics/day_values.hpp"

#include <algorithm>
#include <map>

namespace morvantile::metrics {

namespace {

nlohmann::json combine(const std::vector<double>& values, const DailyRule& rule) {
  const std::string& how = rule.several_a_day ? rule.rule : std::string("last");
  if (rule.yes_no) {
    if (how == "any") return std::any_of(values.begin(), values.end(), [](double v) { return v != 0; });
    return values.back() != 0;
  }
  if (how == "sum" || how == "avg") {
    double total = 0;
    for (double v : values) total += v;
    return how == "sum" ? total : total / static_cast<double>(values.size());
  }
  if (how == "max") return *std::max_element(values.begin(), values.end());
  return values.back();
}

}  // namespace

nlohmann::json day_values(const std::vector<LoggedValue>& entries, const DailyRule& rule, const time::ZoneDays& zone) {
  // By day in a map: a clock set back across midnight can return to a day.
  std::map<std::chrono::sys_days, std::vector<double>> by_day;
  for (const auto& entry : entries) by_day[zone.local_day(entry.at)].push_back(entry.value);
  auto days = nlohmann::json::array();
  for (const auto& [day, values] : by_day)
    days.push_back({{"day", time::format_date(day)}, {"value", combine(values, rule)}});
  return days;
}

}  // namespace morvantile::metrics
