#include "local_time/zone_clock.hpp"

#include <date/tz.h>

namespace morvantile::local_time {

namespace {

const date::time_zone* find_zone(const std::string& name) {
  try {
    return date::locate_zone(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

ZoneClock::ZoneClock(const std::optional<std::string>& zone_name) {
  if (zone_name && !zone_name->empty()) zone_ = find_zone(*zone_name);
  if (zone_) {
    name_ = *zone_name;
  } else {
    name_ = "UTC";
    zone_ = find_zone("Etc/UTC");
  }
}

Day ZoneClock::today(store::Instant now) const {
  if (!zone_) return date::floor<date::days>(now);
  const auto local = zone_->to_local(now);
  return Day(date::floor<date::days>(local).time_since_epoch());
}

store::Instant ZoneClock::at(Day day, std::chrono::minutes minutes) const {
  const date::local_time<std::chrono::minutes> local{day.time_since_epoch() + minutes};
  if (!zone_) return store::Instant(local.time_since_epoch());
  const auto info = zone_->get_info(local);
  // Unique and ambiguous times take the (first) offset; a skipped time uses
  // the offset before the change, which lands past the gap.
  const auto offset = info.first.offset;
  return store::Instant(std::chrono::duration_cast<std::chrono::milliseconds>(local.time_since_epoch() - offset));
}

}  // namespace morvantile::local_time
