/*
 * Turns an account's schedules and their stored occurrence states into one iCalendar text.
 * calendar_feed_text builds the calendar component under a process-wide lock and hands each
 * schedule to Writer::add, which makes one master event, gives it a recurrence rule, and then
 * applies the skipped and moved states. A new event belongs to nobody until it is added to the
 * calendar, so add either attaches it or frees it. The finished tree is printed to a string and
 * freed before the lock is released.
 */
#include "schedule/calendar_feed.hpp"

#include "store/timestamp.hpp"

#include <libical/ical.h>

#include <memory>
#include <mutex>

namespace morvantile::schedule {

namespace {

using Day = std::chrono::sys_days;

// libical's zone cache is shared by the whole process.
std::mutex libical_mutex;

// Days count from 1 for Monday, so 7 gives (7 - 1) % 7 = 6, "SU". The value must be at least 1, or
// the index turns negative.
const char* wkst(int week_start_day) {
  static const char* names[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
  return names[(week_start_day - 1) % 7];
}

// Reads characters 0-1 and 3-4, so "07:30" gives 7 * 60 + 30 = 450.
int minutes_of(const std::string& time_of_day) {
  return std::stoi(time_of_day.substr(0, 2)) * 60 + std::stoi(time_of_day.substr(3, 2));
}

// With is_date set, libical prints the value as a bare date, such as 20260331, which is what makes
// an event all-day.
icaltimetype date_value(Day day) {
  const std::chrono::year_month_day ymd(day);
  icaltimetype t = icaltime_null_date();
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.is_date = 1;
  return t;
}

// A wall-clock ("floating") time on the day.
icaltimetype local_value(Day day, int minutes) {
  // No zone is set, so 450 minutes on 31 March 2026 prints as 20260331T073000, without a trailing
  // Z.
  icaltimetype t = date_value(day);
  t.is_date = 0;
  t.hour = minutes / 60;
  t.minute = minutes % 60;
  t.second = 0;
  return t;
}

// Used for DTSTAMP, which iCalendar requires in UTC. Fractions of a second are dropped.
icaltimetype utc_value(store::Instant instant) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(instant.time_since_epoch()).count();
  return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

// Holds what the events of one feed share. The calendar pointer is borrowed from
// calendar_feed_text, and the single stamp gives all events the same DTSTAMP.
struct Writer {
  icalcomponent* calendar;
  const time::AccountCalendar& time;
  icaltimetype stamp;

  // A start (or RECURRENCE-ID, EXDATE) of an occurrence on `day`.
  icaltimetype start_value(Day day, const std::optional<std::string>& time_of_day) {
    return time_of_day ? local_value(day, minutes_of(*time_of_day)) : date_value(day);
  }

  // Returns an unattached event that the caller must add to a component or free. Day and time are
  // separate arguments because a moved occurrence has its own, while the UID comes from the
  // schedule alone: a master and its overrides must share it for RECURRENCE-ID to find the series.
  icalcomponent* event(const ScheduleRecord& s, Day day, const std::optional<std::string>& time_of_day) {
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid((s.id + "@morvantile").c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_summary(s.fields.name.c_str()));
    icalcomponent_add_property(event, icalproperty_new_categories(kind_label(s.fields.kind)));
    icalcomponent_add_property(event, icalproperty_new_dtstart(start_value(day, time_of_day)));
    icaldurationtype length = icaldurationtype_null_duration();
    if (time_of_day)
      length.minutes = static_cast<unsigned>(default_length_minutes(s.fields.kind));
    else
      length.days = 1;
    icalcomponent_add_property(event, icalproperty_new_duration(length));
    // All-day entries are marked transparent so they don't show the whole day as busy.
    if (!time_of_day) icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return event;
  }

  // Gives the RRULE value, or an empty string for a one-time schedule. Every second week on
  // weekdays 1 and 4 with a Sunday week start gives FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH;WKST=SU.
  std::string rrule(const ScheduleRecord& s) {
    const auto& rule = s.fields.rule;
    std::string text;
    switch (rule.freq) {
      case Freq::day: text = "FREQ=DAILY"; break;
      case Freq::week: text = "FREQ=WEEKLY"; break;
      case Freq::month: text = "FREQ=MONTHLY"; break;
      case Freq::once: return {};
    }
    text += ";INTERVAL=" + std::to_string(rule.interval);
    if (rule.freq == Freq::week) {
      static const char* days[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
      text += ";BYDAY=";
      for (std::size_t i = 0; i < rule.by_weekday.size(); ++i) text += (i ? "," : "") + std::string(days[rule.by_weekday[i] - 1]);
      text += std::string(";WKST=") + wkst(time.week_start_day);
    }
    if (rule.freq == Freq::month) text += ";BYMONTHDAY=" + join_numbers(rule.by_monthday);
    // UNTIL must have the same value type as DTSTART, so it takes the schedule's time too. An end
    // on 31 March 2026 at 07:30 gives 20260331T073000, which still includes that day's occurrence.
    if (rule.ends_on) {
      text += std::string(";UNTIL=") + icaltime_as_ical_string(start_value(*rule.ends_on, s.fields.time_of_day));
    }
    return text;
  }

  void add(const ScheduleRecord& s, const OccurrenceStates& states) {
    const auto& rule = s.fields.rule;
    // The first event is the first date the rule gives (iCalendar counts DTSTART as one).
    const int horizon = std::max(1830, rule.interval * 62);
    // The search horizon grows with the interval: 12 gives max(1830, 744) = 1830, and 40 gives
    // 2480. A rule with no date in reach adds no event.
    auto first = rule.next_on_or_after(rule.starts_on, time.week_start_day, horizon);
    if (!first) return;
    icalcomponent* master = event(s, *first, s.fields.time_of_day);
    const auto text = rrule(s);
    if (!text.empty()) icalcomponent_add_property(master, icalproperty_new_rrule(icalrecurrencetype_from_string(text.c_str())));
    std::vector<icalcomponent*> overrides;
    // States are ordered by schedule id, then date, so this starts at the schedule's earliest
    // entry and stops at the next id. A state that is only done changes nothing in the feed.
    for (auto it = states.lower_bound({s.id, Day::min()}); it != states.end() && it->first.first == s.id; ++it) {
      const Day original = it->first.second;
      const auto& state = it->second;
      if (!rule.occurs_on(original, time.week_start_day)) continue;
      if (state.skipped) {
        // Its only date is skipped, so no event remains. The master is not attached yet and has to
        // be freed here.
        if (rule.freq == Freq::once) return icalcomponent_free(master);
        icalcomponent_add_property(master, icalproperty_new_exdate(start_value(original, s.fields.time_of_day)));
      } else if (state.moved_date) {
        // Without a recurrence there is nothing to override, so the event itself is rebuilt at the
        // new date and time.
        if (rule.freq == Freq::once) {
          icalcomponent_free(master);
          master = event(s, *state.moved_date, state.moved_time);
          continue;
        }
        icalcomponent* moved = event(s, *state.moved_date, state.moved_time);
        // Names the start the series would have had, with the schedule's own time, not the moved
        // one.
        icalcomponent_add_property(moved, icalproperty_new_recurrenceid(start_value(original, s.fields.time_of_day)));
        overrides.push_back(moved);
      }
    }
    // Attached last, because the loop above may still free or replace the master.
    icalcomponent_add_component(calendar, master);
    for (auto* moved : overrides) icalcomponent_add_component(calendar, moved);
  }
};

}  // namespace

std::string calendar_feed_text(const std::vector<ScheduleRecord>& schedules, const OccurrenceStates& states,
                               const time::AccountCalendar& time) {
  // Declared before the owner, so the component tree is also freed while the lock is held.
  std::lock_guard lock(libical_mutex);
  icalcomponent* calendar = icalcomponent_new_vcalendar();
  std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> owner(calendar, icalcomponent_free);
  icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Morvantile//Schedule//EN"));
  icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
  icalproperty* name = icalproperty_new_x("Morvantile schedule");
  icalproperty_set_x_name(name, "X-WR-CALNAME");
  icalcomponent_add_property(calendar, name);

  icalproperty* zone = icalproperty_new_x(time.days.name().c_str());
  icalproperty_set_x_name(zone, "X-WR-TIMEZONE");
  icalcomponent_add_property(calendar, zone);

  Writer writer{calendar, time, utc_value(store::now())};
  for (const auto& s : schedules) writer.add(s, states);
  // The _r variant returns heap memory that the caller must free, hence the copy into a string
  // first.
  char* text = icalcomponent_as_ical_string_r(calendar);
  std::string out(text);
  free(text);
  return out;
}

}  // namespace morvantile::schedule
