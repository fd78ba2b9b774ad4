#include "calendar/local_days.hpp"

#include <date/date.h>
#include <date/tz.h>

#include <cstdio>

namespace morvantile::calendar {

namespace {

const date::time_zone* zone_of(const void* zone) { return static_cast<const date::time_zone*>(zone); }

date::year_month_day ymd(const Day& day) {
  return date::year{day.year} / date::month{day.month} / date::day{day.day};
}

Day from_ymd(date::year_month_day d) {
  return {static_cast<int>(d.year()), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())};
}

}  // namespace

std::string Day::iso() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", year, month, day);
  return text;
}

Day Day::plus_days(int days) const { return from_ymd(date::sys_days(ymd(*this)) + date::days{days}); }

LocalDays::LocalDays(const std::string& zone_name) : zone_(nullptr) {
  if (zone_name.empty() || zone_name == "UTC") return;
  try {
    zone_ = date::locate_zone(zone_name);
  } catch (const std::exception&) {
    zone_ = nullptr;
  }
}

Day LocalDays::day_of(store::Instant instant) const {
  const auto sys = std::chrono::time_point_cast<std::chrono::seconds>(instant);
  if (!zone_) return from_ymd(date::year_month_day(date::floor<date::days>(sys)));
  const auto local = zone_of(zone_)->to_local(sys);
  return from_ymd(date::year_month_day(date::floor<date::days>(local)));
}

store::Instant LocalDays::start_of(const Day& day) const {
  const date::sys_days midnight_utc(ymd(day));
  if (!zone_) return std::chrono::time_point_cast<std::chrono::milliseconds>(midnight_utc);
  const date::local_seconds midnight{midnight_utc.time_since_epoch()};
  const auto info = zone_of(zone_)->get_info(midnight);
  // An ambiguous midnight (clocks set back over it) starts at its first occurrence.
  const date::sys_seconds start = info.result == date::local_info::nonexistent
                                      ? info.second.begin
                                      : date::sys_seconds{midnight.time_since_epoch() - info.first.offset};
  return std::chrono::time_point_cast<std::chrono::milliseconds>(start);
}

}  // namespace morvantile::calendar
