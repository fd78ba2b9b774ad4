#pragma once
// Small steps for the schedule tests: make schedules and read occurrences
// through the API, in ranges of any length (the API answers 92 days at most).
#include "notes_fixture.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace morvantile::testing {

// A signed-in account with its time zone and week start set.
std::unique_ptr<HttpClient> schedule_user(const TestServer& server, const std::string& email,
                                          const std::string& zone = "Europe/Paris", int week_start_day = 1);

nlohmann::json make_schedule(HttpClient& client, nlohmann::json fields);

// The occurrences of [from, to] whose schedule is `schedule_id` (all when empty).
std::vector<nlohmann::json> occurrences(HttpClient& client, const std::string& from, const std::string& to,
                                        const std::string& schedule_id = "");
// Their `date`s.
std::vector<std::string> dates_of(const std::vector<nlohmann::json>& occurrences);

// ISO date `days` from `day`.
std::string add_days(const std::string& day, int days);

}  // namespace morvantile::testing
