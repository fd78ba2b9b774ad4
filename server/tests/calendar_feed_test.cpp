// The calendar feed: a secret, revocable address whose iCalendar, read back
// with libical and expanded, gives the same occurrences as the API.
#include "schedule_fixture.hpp"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <map>
#include <set>
#include <memory>

namespace morvantile::testing {
namespace {

using nlohmann::json;

struct Expanded {
  std::string date, time;  // local date; "HH:MM" or "" for all-day
};

std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string date_text(icaltimetype t) { return std::to_string(t.year) + "-" + two(t.month) + "-" + two(t.day); }

// "date time" of every event instance of the feed within [from, to]; times
// are wall-clock times.
std::multimap<std::string, std::string> expand(const std::string& text, const std::string& from, const std::string& to) {
  std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> calendar(icalparser_parse_string(text.c_str()),
                                                                    icalcomponent_free);
  if (!calendar) throw std::runtime_error("libical could not read the feed");
  auto shown = [&](icaltimetype t) {
    if (t.is_date) return date_text(t) + " any";
    return date_text(t) + " " + two(t.hour) + ":" + two(t.minute);
  };
  // Overrides by UID and RECURRENCE-ID.
  std::map<std::string, std::string> moved;
  for (auto* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
       e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
    if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
      moved[std::string(icalcomponent_get_uid(e)) + shown(icalcomponent_get_recurrenceid(e))] = shown(icalcomponent_get_dtstart(e));
  }
  std::multimap<std::string, std::string> found;  // summary -> "date time"
  auto keep = [&](const std::string& summary, const std::string& when) {
    const auto day = when.substr(0, 10);
    if (day >= from && day <= to) found.emplace(summary, when);
  };
  for (auto* e = icalcomponent_get_first_component(calendar.get(), ICAL_VEVENT_COMPONENT); e;
       e = icalcomponent_get_next_component(calendar.get(), ICAL_VEVENT_COMPONENT)) {
    if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY)) continue;
    const std::string uid = icalcomponent_get_uid(e), summary = icalcomponent_get_summary(e);
    const auto start = icalcomponent_get_dtstart(e);
    std::set<std::string> excluded;
    for (auto* p = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY)) {
      excluded.insert(shown(icalproperty_get_exdate(p)));
    }
    auto one = [&](icaltimetype t) {
      const auto when = shown(t);
      if (excluded.count(when)) return;
      auto override_ = moved.find(uid + when);
      keep(summary, override_ == moved.end() ? when : override_->second);
    };
    auto* rrule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
    if (!rrule) {
      one(start);
      continue;
    }
    auto* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
    for (auto t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
      if (date_text(t) > to) break;
      one(t);
    }
    icalrecur_iterator_free(it);
  }
  return found;
}

TEST(CalendarFeed, TheFeedReadsBackAsTheSameOccurrences) {
  TestServer server;
  auto ann = schedule_user(server, "ann@example.com", "Europe/Paris", 1);
  const std::vector<json> schedules = {
      {{"kind", "workout"}, {"name", "Run"}, {"freq", "week"}, {"interval", 2}, {"byWeekday", {1, 7}},
       {"timeOfDay", "07:00"}, {"startsOn", "2026-03-04"}},
      {{"kind", "note"}, {"name", "Journal"}, {"freq", "day"}, {"interval", 3}, {"startsOn", "2026-02-20"},
       {"endsOn", "2026-04-10"}},
      {{"kind", "review"}, {"name", "Night review"}, {"freq", "day"}, {"timeOfDay", "02:30"}, {"startsOn", "2026-03-27"},
       {"endsOn", "2026-03-31"}},
      {{"kind", "project"}, {"name", "Month end"}, {"projectId", "00000000-0000-4000-8000-000000000002"},
       {"freq", "month"}, {"byMonthday", {31, -1}}, {"startsOn", "2026-01-10"}},
      {{"kind", "task"}, {"name", "Taxes"}, {"freq", "once"}, {"timeOfDay", "10:15"}, {"startsOn", "2026-03-16"}},
  };
  std::vector<std::string> ids;
  for (const auto& fields : schedules) ids.push_back(make_schedule(*ann, fields)["id"]);
  const std::string run = "/api/schedules/" + ids[0], journal = "/api/schedules/" + ids[1];
  ASSERT_EQ(ann->post(run + "/skips", {{"onDate", "2026-03-16"}}).status, 204);
  ASSERT_EQ(ann->put(run + "/moves/2026-03-22", {{"date", "2026-03-23"}, {"timeOfDay", "18:45"}}).status, 204);
  ASSERT_EQ(ann->put(journal + "/moves/2026-03-01", {{"date", "2026-03-02"}, {"timeOfDay", nullptr}}).status, 204);
  json changed = schedules[1];
  changed.update({{"interval", 1}, {"fromDate", "2026-03-20"}, {"startsOn", "2026-03-20"}});
  expect_status(ann->post(journal + "/split", changed), 201);

  EXPECT_EQ(ann->get("/api/schedules/feed").json()["active"], false);
  auto address = expect_status(ann->post("/api/schedules/feed", json::object()), 201);
  const std::string url = address["url"];
  ASSERT_EQ(url.rfind(server.base_url() + "/api/calendar-feeds/", 0), 0u) << url;
  EXPECT_EQ(ann->get("/api/schedules/feed").json()["active"], true);
  HttpClient calendar_app(server.base_url());
  const auto path = url.substr(server.base_url().size());
  auto feed = calendar_app.get(path);
  ASSERT_EQ(feed.status, 200) << feed.body;
  EXPECT_EQ(feed.header("content-type").value_or("").rfind("text/calendar", 0), 0u);
  EXPECT_NE(feed.body.find("X-WR-TIMEZONE:Europe/Paris"), std::string::npos);

  const std::string from = "2026-02-01", to = "2026-04-30";
  std::multimap<std::string, std::string> expected;
  for (const auto& item : occurrences(*ann, from, to)) {
    if (item["skipped"]) continue;
    expected.emplace(item["name"], item["date"].get<std::string>() + " " +
                                       (item["timeOfDay"].is_null() ? "any" : item["timeOfDay"].get<std::string>()));
  }
  auto seen = expand(feed.body, from, to);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  Pairs seen_sorted(seen.begin(), seen.end()), expected_sorted(expected.begin(), expected.end());
  std::sort(seen_sorted.begin(), seen_sorted.end());
  std::sort(expected_sorted.begin(), expected_sorted.end());
  Pairs only_seen, only_expected;
  std::set_difference(seen_sorted.begin(), seen_sorted.end(), expected_sorted.begin(), expected_sorted.end(),
                      std::back_inserter(only_seen));
  std::set_difference(expected_sorted.begin(), expected_sorted.end(), seen_sorted.begin(), seen_sorted.end(),
                      std::back_inserter(only_expected));
  EXPECT_EQ(only_seen, Pairs{}) << "in the feed only";
  EXPECT_EQ(only_expected, Pairs{}) << "in the API only";
  EXPECT_GT(expected.size(), 30u);

  // A new address replaces the old; revoking ends it.
  auto renewed = expect_status(ann->post("/api/schedules/feed", json::object()), 201);
  EXPECT_EQ(calendar_app.get(path).status, 404);
  const std::string new_path = renewed["url"].get<std::string>().substr(server.base_url().size());
  EXPECT_EQ(calendar_app.get(new_path).status, 200);
  ASSERT_EQ(ann->del("/api/schedules/feed").status, 204);
  EXPECT_EQ(calendar_app.get(new_path).status, 404);
  EXPECT_EQ(calendar_app.get("/api/calendar-feeds/not-a-token.ics").status, 404);
}

TEST(CalendarFeed, WeeksCountFromTheAccountsWeekStart) {
  TestServer server;
  auto sam = schedule_user(server, "sam@example.com", "America/New_York", 7);
  make_schedule(*sam, {{"kind", "note"}, {"name", "Sundays"}, {"freq", "week"}, {"interval", 2}, {"byWeekday", {7, 6}},
                       {"startsOn", "2026-03-02"}});
  auto address = expect_status(sam->post("/api/schedules/feed", json::object()), 201);
  HttpClient calendar_app(server.base_url());
  auto feed = calendar_app.get(address["url"].get<std::string>().substr(server.base_url().size()));
  ASSERT_EQ(feed.status, 200);
  EXPECT_NE(feed.body.find("WKST=SU"), std::string::npos) << feed.body;
  std::vector<std::string> seen, expected;
  for (const auto& [name, when] : expand(feed.body, "2026-03-01", "2026-04-30")) seen.push_back(when.substr(0, 10));
  for (const auto& item : occurrences(*sam, "2026-03-01", "2026-04-30")) expected.push_back(item["date"]);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(expected.front(), "2026-03-07") << "the start's own week is the first period";
}

}  // namespace
}  // namespace morvantile::testing
