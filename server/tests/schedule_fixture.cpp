/*
 * Sets up accounts and schedules through the API and reads occurrences back. Steps go through
 * `expect_status`, so an unexpected answer shows up where it happens. `occurrences` cuts a long
 * range into requests the API accepts, using `add_days` to step from one to the next.
 */
#include "schedule_fixture.hpp"

#include "time/zone_days.hpp"

namespace morvantile::testing {

using nlohmann::json;

std::unique_ptr<HttpClient> schedule_user(const TestServer& server, const std::string& email, const std::string& zone,
                                          int week_start_day) {
  auto client = signed_in_browser(server, email);
  expect_status(client->patch("/api/account", {{"timezone", zone}, {"weekStartDay", week_start_day}}), 200);
  return client;
}

json make_schedule(HttpClient& client, json fields) { return expect_status(client.post("/api/schedules", fields), 201); }

std::string add_days(const std::string& day, int days) {
  // The parsed date is dereferenced unchecked, so `day` must be a valid ISO date. Negative `days`
  // go back.
  return time::format_date(*time::parse_date(day) + std::chrono::days(days));
}

std::vector<json> occurrences(HttpClient& client, const std::string& from, const std::string& to,
                              const std::string& schedule_id) {
  std::vector<json> found;
  // ISO dates sort as text, so strings can be compared. Both ends count: 2026-01-01 reaches
  // 2026-04-02, 92 days, and the next request starts on 2026-04-03, so no day is read twice. A
  // `from` after `to` asks nothing.
  for (std::string start = from; start <= to; start = add_days(start, 92)) {
    const std::string end = std::min(to, add_days(start, 91));
    for (const auto& item : expect_status(client.get("/api/schedules/occurrences?from=" + start + "&to=" + end), 200))
      if (schedule_id.empty() || item["scheduleId"] == schedule_id) found.push_back(item);
  }
  return found;
}

std::vector<std::string> dates_of(const std::vector<json>& items) {
  std::vector<std::string> dates;
  for (const auto& item : items) dates.push_back(item["date"]);
  return dates;
}

}  // namespace morvantile::testing
