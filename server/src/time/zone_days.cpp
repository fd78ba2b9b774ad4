#include "time/zone_days.hpp"

#include <date/tz.h>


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
  // Written digit by digit: a range of occurrences formats thousands of dates.
  const std::chrono::year_month_day ymd(day);
  const int year = static_cast<int>(ymd.year());
  const unsigned month = static_cast<unsigned>(ymd.month()), day_of_month = static_cast<unsigned>(ymd.day());
  auto two = [](unsigned n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  if (year < 0 || year > 9999) return std::to_string(year) + "-" + two(month) + "-" + two(day_of_month);
  std::string text = "0000-00-00";
  text[0] = static_cast<char>('0' + year / 1000);
  text[1] = static_cast<char>('0' + year / 100 % 10);
  text[2] = static_cast<char>('0' + year / 10 % 10);
  text[3] = static_cast<char>('0' + year % 10);
  text[5] = static_cast<char>('0' + month / 10);
  text[6] = static_cast<char>('0' + month % 10);
  text[8] = static_cast<char>('0' + day_of_month / 10);
  text[9] = static_cast<char>('0' + day_of_month % 10);
  return text;
}

ZoneDays::ZoneDays(const std::string& zone_name) : zone_(zone_named(zone_name)) {}

std::string ZoneDays::name() const { return std::string(zone_->name()); }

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
