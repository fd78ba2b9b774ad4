#include "time/zone_days.hpp"

#include <date/tz.h>

#include <cstdio>

namespace morvantile::time {

namespace {

const date::time_zone* zone_named(const std::string& name) {
  if (name.empty()) return date::locate_zone("UTC");
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return date::locate_zone("UTC");
  }
}

}  // namespace

std::optional<std::chrono::sys_days> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  auto number = [&](std::size_t at, std::size_t length) {
    unsigned value = 0;
    for (std::size_t i = at; i < at + length; ++i) value = value * 10 + static_cast<unsigned>(text[i] - '0');
    return value;
  };
  const std::chrono::year_month_day day{std::chrono::year(static_cast<int>(number(0, 4))),
                                        std::chrono::month(number(5, 2)), std::chrono::day(number(8, 2))};
  if (!day.ok()) return std::nullopt;
  return std::chrono::sys_days(day);
}

std::string format_date(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

ZoneDays::ZoneDays(const std::string& zone_name) : zone_(zone_named(zone_name)) {}

ZoneDays ZoneDays::of_account(store::AccountScope& scope) {
  auto row = scope.query_one("SELECT timezone FROM accounts WHERE id = :account");
  return ZoneDays(row ? row->optional_text("timezone").value_or("") : "");
}

std::chrono::sys_days ZoneDays::local_day(store::Instant instant) const {
  const auto local = zone_->to_local(instant);
  return std::chrono::sys_days(date::floor<date::days>(local).time_since_epoch());
}

store::Instant ZoneDays::day_start(std::chrono::sys_days day) const {
  const date::local_days midnight{day.time_since_epoch()};
  const auto info = zone_->get_info(midnight);
  // Midnight skipped by a gap: the day starts where the gap ends.
  if (info.result == date::local_info::nonexistent)
    return std::chrono::time_point_cast<std::chrono::milliseconds>(info.second.begin);
  return std::chrono::time_point_cast<std::chrono::milliseconds>(zone_->to_sys(midnight, date::choose::earliest));
}

}  // namespace morvantile::time
