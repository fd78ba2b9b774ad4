// Metrics: units and their ranges, metrics with the rules of their unit's
// kind, entries checked against the unit, day values by the daily rule in the
// account's time zone, converting entries with the unit, order, archive and
// the account's export.
#include <gtest/gtest.h>

#include "metrics_fixture.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

std::string path_of(const json& metric, const std::string& rest = "") {
  return "/api/metrics/" + metric["id"].get<std::string>() + rest;
}

TEST(Metrics, NewMetricsTakeTheirRulesFromTheUnitKind) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto focus = make_metric(*ann, "Reading", "minutes");
  EXPECT_EQ(focus["allowMultiplePerDay"], true);
  EXPECT_EQ(focus["dailyAgg"], "sum");
  auto weight = make_metric(*ann, "Weight", "kilograms");
  EXPECT_EQ(weight["allowMultiplePerDay"], false);
  EXPECT_EQ(weight["dailyAgg"], "last");
  auto walked = make_metric(*ann, "Walked", "yes-no");
  EXPECT_EQ(walked["dailyAgg"], "any");
  auto calm = make_metric(*ann, "Calm", "agreement", {{"statement", " I felt calm today. "}});
  EXPECT_EQ(calm["dailyAgg"], "avg");
  EXPECT_EQ(calm["statement"], "I felt calm today.");
  EXPECT_EQ(weight["position"].get<int>(), focus["position"].get<int>() + 1) << "new metrics go last";

  const auto minutes = unit_id(*ann, "minutes");
  const auto agreement = unit_id(*ann, "agreement");
  struct Refused {
    json body;
    std::string field;
  };
  const std::vector<Refused> refused = {
      {{{"unitId", minutes}}, "name"},
      {{{"name", "   "}, {"unitId", minutes}}, "name"},
      {{{"name", std::string(101, 'x')}, {"unitId", minutes}}, "name"},
      {{{"name", "Ok"}}, "unitId"},
      {{{"name", "Ok"}, {"unitId", "00000000-0000-4000-8000-0000000000ff"}}, "unitId"},
      {{{"name", "Ok"}, {"unitId", minutes}, {"dailyAgg", "any"}}, "dailyAgg"},
      {{{"name", "Ok"}, {"unitId", minutes}, {"description", std::string(10001, 'x')}}, "description"},
      {{{"name", "Ok"}, {"unitId", agreement}}, "statement"},
      {{{"name", "Ok"}, {"unitId", agreement}, {"statement", std::string(301, 'x')}}, "statement"},
  };
  for (const auto& c : refused) {
    auto answer = ann->post("/api/metrics", c.body);
    EXPECT_EQ(answer.status, 400) << c.body.dump();
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.body.dump();
  }
  EXPECT_EQ(ann->post("/api/metrics", {{"name", std::string(100, 'x')}, {"unitId", minutes}}).status, 201);
}

TEST(Metrics, UnitsAreSearchedAndMadeByTheAccount) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  auto beats = expect_status(
      ann->post("/api/units", {{"code", "beats-min"}, {"name", "Beats / min"}, {"symbol", "bpm"}, {"kind", "scalar"}}),
      201);
  EXPECT_EQ(beats["factor"], 1.0);
  EXPECT_FALSE(beats["accountId"].is_null());

  auto names = [](const json& page) {
    std::vector<std::string> out;
    for (const auto& unit : page["items"]) out.push_back(unit["name"]);
    return out;
  };
  EXPECT_EQ(names(expect_status(ann->get("/api/units?q=BEATS"), 200)),
            (std::vector<std::string>{"Beats / min", "Beats per minute"}));
  EXPECT_EQ(names(expect_status(bob->get("/api/units?q=beats"), 200)), (std::vector<std::string>{"Beats per minute"}))
      << "another account's units stay its own";
  EXPECT_EQ(names(expect_status(ann->get("/api/units?kind=duration"), 200)),
            (std::vector<std::string>{"Hours", "Minutes", "Seconds"}));
  EXPECT_EQ(ann->get("/api/units?kind=loud").status, 400);

  // Pages follow the name order without repeats.
  std::vector<std::string> paged;
  std::string cursor;
  do {
    auto page = expect_status(ann->get("/api/units?limit=5" + (cursor.empty() ? "" : "&cursor=" + cursor)), 200);
    for (const auto& name : names(page)) paged.push_back(name);
    cursor = page["nextCursor"].is_null() ? "" : page["nextCursor"].get<std::string>();
  } while (!cursor.empty());
  EXPECT_EQ(paged, names(expect_status(ann->get("/api/units?limit=100"), 200)));

  struct Refused {
    json body;
    std::string field;
  };
  const json good = {{"code", "c"}, {"name", "N"}, {"symbol", "s"}, {"kind", "scalar"}};
  auto with = [&](const std::string& field, json value) {
    json body = good;
    if (value.is_null())
      body.erase(field);
    else
      body[field] = value;
    return body;
  };
  const std::vector<Refused> refused = {
      {with("code", std::string(21, 'c')), "code"},
      {with("name", nullptr), "name"},
      {with("symbol", std::string(11, 's')), "symbol"},
      {with("kind", "loud"), "kind"},
      {with("kind", 3), "kind"},
  };
  for (const auto& c : refused) {
    auto answer = ann->post("/api/units", c.body);
    EXPECT_EQ(answer.status, 400) << c.body.dump();
    EXPECT_EQ(error_fields(answer), std::vector<std::string>{c.field}) << c.body.dump();
  }
  EXPECT_EQ(ann->post("/api/units", with("symbol", std::string(10, 's'))).status, 201);
}

TEST(Metrics, EntriesAreCheckedAgainstTheUnit) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto share = make_metric(*ann, "Share", "percent");
  auto focus = make_metric(*ann, "Focus", "minutes");
  auto calm = make_metric(*ann, "Calm", "agreement", {{"statement", "I felt calm."}});
  auto walked = make_metric(*ann, "Walked", "yes-no");
  auto count = make_metric(*ann, "Balance", "count");
  struct Case {
    const json* metric;
    json value;
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {&share, 42, 201, ""},
      {&share, 100, 201, ""},
      {&share, 100.5, 400, "At most 100"},
      {&share, -0.5, 400, "At least 0"},
      {&focus, 0, 201, ""},
      {&focus, -1, 400, "At least 0"},
      {&focus, "90", 400, "Enter a number"},
      {&calm, 4, 201, ""},
      {&calm, 5, 400, "Pick an answer"},
      {&calm, 2.5, 400, "Pick an answer"},
      {&walked, true, 201, ""},
      {&walked, 1, 400, "Choose yes or no."},
      {&count, -12.25, 201, ""},
  };
  for (const auto& c : cases) {
    auto answer = ann->post(path_of(*c.metric, "/logs"), {{"value", c.value}});
    EXPECT_EQ(answer.status, c.status) << (*c.metric)["name"] << " " << c.value.dump();
    if (c.status == 400) {
      EXPECT_EQ(answer.json()["errors"][0]["field"], "value");
      EXPECT_EQ(answer.json()["errors"][0]["message"], c.message) << c.value.dump();
    } else {
      EXPECT_EQ(answer.json()["value"], c.value);
    }
  }
  EXPECT_EQ(error_fields(ann->post(path_of(focus, "/logs"), json::object())), std::vector<std::string>{"value"});
  EXPECT_EQ(error_fields(ann->post(path_of(focus, "/logs"), {{"value", 1}, {"occurredAt", "yesterday"}})),
            std::vector<std::string>{"occurredAt"});
  EXPECT_EQ(error_fields(ann->post(path_of(focus, "/logs"), {{"value", 1}, {"occurredAt", "2999-01-01T00:00:00Z"}})),
            std::vector<std::string>{"occurredAt"});
  EXPECT_EQ(error_fields(ann->post(path_of(focus, "/logs"), {{"value", 1}, {"note", std::string(10001, 'n')}})),
            std::vector<std::string>{"note"});
  EXPECT_EQ(ann->post(path_of(focus, "/logs"), {{"value", 1}, {"note", std::string(10000, 'n')}}).status, 201);

  // Correcting keeps the moment and checks the value the same way.
  auto entry = expect_status(ann->post(path_of(focus, "/logs"), {{"value", 90}, {"note", " read "}}), 201);
  EXPECT_EQ(entry["note"], "read");
  const auto entry_path = path_of(focus, "/logs/" + entry["id"].get<std::string>());
  EXPECT_EQ(ann->patch(entry_path, {{"value", -3}}).status, 400);
  ASSERT_EQ(ann->patch(entry_path, {{"value", 45}, {"note", "half"}}).status, 204);
  auto corrected = expect_status(ann->get(entry_path), 200);
  EXPECT_EQ(corrected["value"], 45.0);
  EXPECT_EQ(corrected["note"], "half");
  EXPECT_EQ(corrected["occurredAt"], entry["occurredAt"]);
  ASSERT_EQ(ann->del(entry_path).status, 204);
  EXPECT_EQ(ann->get(entry_path).status, 404);
  EXPECT_EQ(ann->del(entry_path).status, 404);
}

TEST(Metrics, DaysCombineEntriesByTheRuleInTheAccountsTimeZone) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  ASSERT_EQ(ann->patch("/api/account", {{"timezone", "Europe/Berlin"}}).status, 200);
  // Berlin moves from UTC+1 to UTC+2 on 2026-03-29; 22:30 UTC is then already the next day there.
  const std::vector<std::pair<std::string, double>> entries = {
      {"2026-03-27T22:30:00Z", 2},  // 27 March 23:30 in Berlin
      {"2026-03-27T23:30:00Z", 4},  // 28 March 00:30
      {"2026-03-28T12:00:00Z", 3},  // 28 March
      {"2026-03-29T21:59:00Z", 5},  // 29 March 23:59 (summer time)
      {"2026-03-29T22:00:00Z", 7},  // 30 March 00:00
  };
  struct Case {
    std::string rule;
    json days;  // values of 27, 28, 29 and 30 March
  };
  const std::vector<Case> cases = {
      {"sum", {2, 7, 5, 7}},
      {"avg", {2, 3.5, 5, 7}},
      {"max", {2, 4, 5, 7}},
      {"last", {2, 3, 5, 7}},
  };
  for (const auto& c : cases) {
    auto metric = make_metric(*ann, "Rule " + c.rule, "minutes", {{"dailyAgg", c.rule}, {"allowMultiplePerDay", true}});
    for (const auto& [at, value] : entries)
      expect_status(ann->post(path_of(metric, "/logs"), {{"value", value}, {"occurredAt", at}}), 201);
    auto days = expect_status(ann->get(path_of(metric, "/days")), 200)["days"];
    ASSERT_EQ(days.size(), 4u) << c.rule;
    const std::vector<std::string> dates = {"2026-03-27", "2026-03-28", "2026-03-29", "2026-03-30"};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(days[i]["day"], dates[i]) << c.rule;
      EXPECT_EQ(days[i]["value"], c.days[i]) << c.rule << " on " << dates[i];
    }
    auto ranged = expect_status(ann->get(path_of(metric, "/days?from=2026-03-28&to=2026-03-29")), 200)["days"];
    ASSERT_EQ(ranged.size(), 2u) << c.rule << ": the range covers whole local days";
    EXPECT_EQ(ranged[1]["value"], c.days[2]);
  }

  // One entry a day: a second entry that day corrects the day, whatever the rule.
  auto weight = make_metric(*ann, "Weight", "kilograms");
  for (const auto& [at, value] :
       std::vector<std::pair<std::string, double>>{{"2026-03-28T06:00:00Z", 71}, {"2026-03-28T19:00:00Z", 70.4}})
    expect_status(ann->post(path_of(weight, "/logs"), {{"value", value}, {"occurredAt", at}}), 201);
  EXPECT_EQ(expect_status(ann->get(path_of(weight, "/days")), 200)["days"],
            json::parse(R"([{"day":"2026-03-28","value":70.4}])"));

  auto walked = make_metric(*ann, "Walked", "yes-no", {{"allowMultiplePerDay", true}});
  for (const auto& [at, value] :
       std::vector<std::pair<std::string, bool>>{{"2026-03-28T06:00:00Z", true}, {"2026-03-28T19:00:00Z", false}})
    expect_status(ann->post(path_of(walked, "/logs"), {{"value", value}, {"occurredAt", at}}), 201);
  EXPECT_EQ(expect_status(ann->get(path_of(walked, "/days")), 200)["days"][0]["value"], true)
      << "any yes makes the day yes";

  // All metrics at once, in their order, each with its own rule.
  auto all = expect_status(ann->get("/api/metric-logs?from=2026-03-28&to=2026-03-28"), 200)["items"];
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0]["days"], json::parse(R"([{"day":"2026-03-28","value":7.0}])"));
  EXPECT_EQ(all[4]["days"][0]["value"], 70.4);

  struct Bad {
    std::string query;
    std::string field;
  };
  for (const auto& c :
       std::vector<Bad>{{"from=2026-02-30", "from"}, {"to=28.3.2026", "to"}, {"from=2026-03-29&to=2026-03-28", "to"}})
    EXPECT_EQ(error_fields(ann->get(path_of(weight, "/days?" + c.query))), std::vector<std::string>{c.field})
        << c.query;
}

TEST(Metrics, ANewUnitOfTheKindConvertsTheEntries) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto focus = make_metric(*ann, "Focus", "minutes");
  auto entry = expect_status(ann->post(path_of(focus, "/logs"), {{"value", 90}}), 201);
  ASSERT_EQ(ann->patch(path_of(focus), {{"unitId", unit_id(*ann, "hours")}}).status, 204);
  EXPECT_EQ(expect_status(ann->get(path_of(focus, "/logs/" + entry["id"].get<std::string>())), 200)["value"], 1.5);
  EXPECT_EQ(expect_status(ann->get(path_of(focus)), 200)["unit"]["code"], "hours");

  struct Refused {
    json body;
    std::string field;
  };
  const std::vector<Refused> refused = {
      {{{"unitId", unit_id(*ann, "kilograms")}}, "unitId"},
      {{{"dailyAgg", "any"}}, "dailyAgg"},
      {{{"name", ""}}, "name"},
      {{{"projectId", "00000000-0000-4000-8000-000000000001"}}, "projectId"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(error_fields(ann->patch(path_of(focus), c.body)), std::vector<std::string>{c.field}) << c.body.dump();
  ASSERT_EQ(ann->patch(path_of(focus), {{"name", " Deep work "}, {"dailyAgg", "max"}}).status, 204);
  auto seen = expect_status(ann->get(path_of(focus)), 200);
  EXPECT_EQ(seen["name"], "Deep work");
  EXPECT_EQ(seen["dailyAgg"], "max");
}

TEST(Metrics, OrderArchiveAndDeletion) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  std::vector<json> metrics;
  for (const char* name : {"A", "B", "C", "D"}) metrics.push_back(make_metric(*ann, name, "count"));
  auto names = [&](const std::string& query) {
    std::vector<std::string> out;
    const auto page = expect_status(ann->get("/api/metrics" + query), 200);
    for (const auto& metric : page["items"]) out.push_back(metric["name"]);
    return out;
  };
  ASSERT_EQ(ann->post(path_of(metrics[3], "/move"), {{"index", 0}}).status, 204);
  ASSERT_EQ(ann->post(path_of(metrics[0], "/move"), {{"index", 99}}).status, 204);
  EXPECT_EQ(names(""), (std::vector<std::string>{"D", "B", "C", "A"}));
  EXPECT_EQ(error_fields(ann->post(path_of(metrics[0], "/move"), {{"index", -1}})), std::vector<std::string>{"index"});

  ASSERT_EQ(ann->patch(path_of(metrics[1]), {{"archived", true}}).status, 204);
  EXPECT_EQ(names(""), (std::vector<std::string>{"D", "C", "A"}));
  EXPECT_EQ(names("?archivedOnly=true"), (std::vector<std::string>{"B"}));
  EXPECT_EQ(names("?includeArchived=true").size(), 4u);
  EXPECT_EQ(names("?q=d"), (std::vector<std::string>{"D"}));
  EXPECT_EQ(ann->post(path_of(metrics[1], "/move"), {{"index", 0}}).status, 409);
  EXPECT_EQ(ann->get("/api/metrics?archivedOnly=maybe").status, 400);

  // Another account sees none of it and can change none of it.
  const auto entry = expect_status(ann->post(path_of(metrics[2], "/logs"), {{"value", 1}}), 201);
  const auto entry_path = path_of(metrics[2], "/logs/" + entry["id"].get<std::string>());
  EXPECT_EQ(expect_status(bob->get("/api/metrics"), 200)["items"].size(), 0u);
  EXPECT_EQ(bob->get(path_of(metrics[2])).status, 404);
  EXPECT_EQ(bob->get(entry_path).status, 404);
  EXPECT_EQ(bob->patch(entry_path, {{"value", 5}}).status, 404);
  EXPECT_EQ(bob->del(path_of(metrics[2])).status, 404);
  EXPECT_EQ(bob->post(path_of(metrics[2], "/logs"), {{"value", 5}}).status, 404);

  auto files = exported(server, *ann);
  EXPECT_NE(files["metrics/metrics.jsonl"].find("\"name\":\"C\""), std::string::npos);
  EXPECT_NE(files["metrics/entries.jsonl"].find(entry["id"].get<std::string>()), std::string::npos);

  ASSERT_EQ(ann->del(path_of(metrics[2])).status, 204);
  EXPECT_EQ(ann->get(entry_path).status, 404) << "entries go with their metric";
}

TEST(Metrics, EntriesPageByTimeInEitherOrder) {
  TestServer server;
  auto ann = signed_in_browser(server, "ann@example.com");
  auto focus = make_metric(*ann, "Focus", "minutes");
  for (int day = 1; day <= 7; ++day)
    expect_status(ann->post(path_of(focus, "/logs"),
                            {{"value", day}, {"occurredAt", "2026-05-0" + std::to_string(day) + "T10:00:00Z"}}),
                  201);
  auto values = [&](const std::string& query) {
    std::vector<int> out;
    std::string cursor;
    do {
      auto page = expect_status(
          ann->get(path_of(focus, "/logs?limit=3" + query + (cursor.empty() ? "" : "&cursor=" + cursor))), 200);
      for (const auto& entry : page["items"]) out.push_back(static_cast<int>(entry["value"].get<double>()));
      cursor = page["nextCursor"].is_null() ? "" : page["nextCursor"].get<std::string>();
    } while (!cursor.empty());
    return out;
  };
  EXPECT_EQ(values(""), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(values("&order=asc"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(values("&from=2026-05-03T10:00:00Z&to=2026-05-05T10:00:00Z"), (std::vector<int>{4, 3}));
  EXPECT_EQ(error_fields(ann->get(path_of(focus, "/logs?order=up"))), std::vector<std::string>{"order"});
  EXPECT_EQ(error_fields(ann->get(path_of(focus, "/logs?from=soon"))), std::vector<std::string>{"from"});
}

}  // namespace
}  // namespace morvantile::testing
