#pragma once
// The account's schedules as one iCalendar (RFC 5545) document, for desktop
// calendars that subscribe to the feed: each schedule is one event whose
// recurrence is its RRULE (weekly rules carry the account's week start as
// WKST, so "every other week" counts the same weeks), skipped occurrences are
// EXDATEs, and moved ones are overrides with a RECURRENCE-ID. Timed events
// carry the account's zone (with its VTIMEZONE) and the kind's default length;
// untimed ones are all-day events.
#include "time/account_calendar.hpp"
#include "schedule/schedule_records.hpp"

#include <string>
#include <vector>

namespace morvantile::schedule {

std::string calendar_feed_text(const std::vector<ScheduleRecord>& schedules, const OccurrenceStates& states,
                               const time::AccountCalendar& time);

}  // namespace morvantile::schedule
