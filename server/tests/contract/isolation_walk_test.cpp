// Cross-account isolation as a property of the whole contract: account A
// makes one thing of each kind that a path parameter of api/openapi.yaml
// names, then account B calls every signed-in operation of the contract with
// A's ids. Each call with an id of A's in its path must answer "not found" or
// "forbidden" (a write with one in its body may also answer "invalid"; a list
// filtered by one may answer), no answer may show any of A's ids, and
// everything A can read must read the same afterwards. An operation whose
// path parameter has no row below fails the test, so each area is covered
// the moment its paths enter the contract.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "browser_sign_in.hpp"
#include "notes_fixture.hpp"

namespace morvantile::testing {
namespace {

using nlohmann::json;

// Account A's side: makes things through the API and remembers their ids.
class Owner {
 public:
  explicit Owner(HttpClient& client) : client(client) {}

  // Sends a request that must succeed and answers the `id` of the answer.
  std::string make(const std::string& method, const std::string& path, const json& body = json::object()) {
    auto answer = client.request(method, path, body.dump(), "application/json");
    if (answer.status < 200 || answer.status > 299)
      throw std::runtime_error(method + " " + path + " answered " + std::to_string(answer.status) + ": " + answer.body);
    const std::string id = answer.json()["id"];
    made.insert(id);
    return id;
  }
  // A change that names a day of one of A's things rather than making one: sends it and answers the day.
  std::string dated(const std::string& method, const std::string& path, const json& body, std::string day) {
    auto answer = client.request(method, path, body.dump(), "application/json");
    if (answer.status < 200 || answer.status > 299)
      throw std::runtime_error(method + " " + path + " answered " + std::to_string(answer.status) + ": " + answer.body);
    return day;
  }
  // The live id made by the row for this parameter path (rows may build on earlier rows).
  const std::string& id(const std::string& parameter_path) const { return live.at(parameter_path); }

  HttpClient& client;
  std::map<std::string, std::string> live;     // parameter path -> id of a live thing
  std::map<std::string, std::string> trashed;  // parameter path -> id of a thing in the trash
  std::set<std::string> made;                  // every id made, also of things no parameter names
};

// An export that has finished, so that A's view of its exports stays still.
std::string finished_export(Owner& a) {
  const auto id = a.make("POST", "/api/account/exports");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto list = expect_status(a.client.get("/api/account/exports"), 200);
    for (const auto& item : list["items"])
      if (item["id"] == id && item["status"] != "pending") return id;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  throw std::runtime_error("the export did not finish");
}

// A maker that sends one POST as A.
std::function<std::string(Owner&)> post(std::string path, json body) {
  return [path, body](Owner& a) { return a.make("POST", path, body); };
}

// A metric on a unit of A's own.
std::string metric(Owner& a) {
  const auto unit =
      a.make("POST", "/api/units", {{"code", "a-unit"}, {"name", "A's unit"}, {"symbol", "au"}, {"kind", "scalar"}});
  return a.make("POST", "/api/metrics", {{"name", "A's metric"}, {"unitId", unit}});
}

// A finished file of A's: an upload slot, its bytes, its completion.
std::string file(Owner& a) {
  auto slot = expect_status(a.client.post("/api/files/uploads", {{"name", "A's file.txt"}, {"size", 5}}), 201);
  std::string url = slot["upload"]["url"];
  url = url.substr(url.find("/api/"));
  expect_status(a.client.request("PUT", url, "A's 5", "application/octet-stream"), 204);
  const std::string id = slot["file"]["id"];
  expect_status(a.client.post("/api/files/" + id + "/complete", json::object()), 200);
  a.made.insert(id);
  return id;
}

// One row per path parameter of the contract: the path up to and including
// the parameter, how A makes one such thing (answering its id), and the
// method that sends it to the trash on the same path ("" when it has none;
// the walk then runs again with trashed ids, for restore and purge). A new
// area adds one line when its paths enter the contract, for example
//   {"/api/cards/{cardId}", post("/api/cards", {{"front", "Q"}, {"back", "A"}}), "DELETE"},
// and a nested parameter may use an earlier row's id with a.id("/api/decks/{deckId}").
// A thing of the service that every account may use, such as a poll, is
// marked `shared`: B's calls on it need not be refused, but must change
// nothing A sees.
enum class Reach { own, shared };
struct ParameterRow {
  std::string path;
  std::function<std::string(Owner&)> make;
  std::string trash_method;
  Reach reach = Reach::own;
};

const std::vector<ParameterRow>& parameter_rows() {
  // clang-format off
  static const std::vector<ParameterRow> rows = {
      {"/api/account/exports/{id}", finished_export, ""},
      {"/api/note-folders/{folderId}", post("/api/note-folders", {{"name", "A's folder"}}), "DELETE"},
      {"/api/notes/{noteId}", post("/api/notes", {{"folderId", nullptr}}), "DELETE"},
      {"/api/note-tags/{tagId}", post("/api/note-tags", {{"name", "a-secret-tag"}}), ""},
      {"/api/metrics/{metricId}", metric, ""},
      {"/api/metrics/{metricId}/logs/{logId}", [](Owner& a) { return a.make("POST", "/api/metrics/" + a.id("/api/metrics/{metricId}") + "/logs", {{"value", 1}}); }, ""},
      {"/api/feedback/{feedbackId}", post("/api/feedback", {{"category", "general"}, {"message", "A's feedback"}}), ""},
      {"/api/admin/feedback/{feedbackId}", [](Owner& a) { return a.id("/api/feedback/{feedbackId}"); }, ""},
      {"/api/admin/polls/{pollId}", post("/api/admin/polls", {{"title", "A's poll"}, {"items", {{{"title", "A's proposal"}}}}}), ""},
      {"/api/polls/{pollId}", [](Owner& a) { return a.id("/api/admin/polls/{pollId}"); }, "", Reach::shared},
      {"/api/projects/{projectId}", post("/api/projects", {{"name", "A's project"}, {"statuses", {"To do", "Done"}}}), ""},
      {"/api/project-items/{itemId}", [](Owner& a) { return a.make("POST", "/api/projects/" + a.id("/api/projects/{projectId}") + "/items", {{"title", "A's card"}}); }, ""},
      {"/api/timers/{timerId}", post("/api/timers", {{"name", "A's timer"}, {"kind", "stopwatch"}}), ""},
      {"/api/cards/{cardId}", post("/api/cards", {{"type", "true_false"}, {"front", "A's card"}, {"boolAnswer", true}, {"tags", {"A's flashcard tag"}}}), ""},
      {"/api/tags/{tagId}", post("/api/tags", {{"name", "A's tag"}}), ""},
      {"/api/files/folders/{folderId}", post("/api/files/folders", {{"name", "A's folder"}}), ""},
      {"/api/files/{fileId}", file, ""},
      {"/api/schedules/{scheduleId}", post("/api/schedules", {{"kind", "task"}, {"name", "A's plan"}, {"freq", "week"}, {"byWeekday", {1}}, {"startsOn", "2026-03-02"}}), ""},
      {"/api/schedules/{scheduleId}/completions/{date}", [](Owner& a) { return a.dated("POST", "/api/schedules/" + a.id("/api/schedules/{scheduleId}") + "/completions", {{"onDate", "2026-03-02"}}, "2026-03-02"); }, ""},
      {"/api/schedules/{scheduleId}/skips/{date}", [](Owner& a) { return a.dated("POST", "/api/schedules/" + a.id("/api/schedules/{scheduleId}") + "/skips", {{"onDate", "2026-03-09"}}, "2026-03-09"); }, ""},
      {"/api/schedules/{scheduleId}/moves/{originalDate}", [](Owner& a) { return a.dated("PUT", "/api/schedules/" + a.id("/api/schedules/{scheduleId}") + "/moves/2026-03-16", {{"date", "2026-03-17"}}, "2026-03-16"); }, ""},
      {"/api/goals/{goalId}", [](Owner& a) { return a.make("POST", "/api/goals", {{"name", "A's goal"}, {"source", "metric"}, {"metricId", a.id("/api/metrics/{metricId}")}, {"measure", "sum"}, {"targetMin", 30}, {"period", "day"}, {"periodEvery", 1}, {"startsOn", "2026-01-01"}}); }, ""},
  };
  // clang-format on
  return rows;
}

// The name inside the braces at the end of a parameter path.
std::string parameter_name(const std::string& parameter_path) {
  auto open = parameter_path.rfind('{');
  return parameter_path.substr(open + 1, parameter_path.size() - open - 2);
}

struct Operation {
  std::string method, path;
  YAML::Node node;                     // the operation object
  std::vector<YAML::Node> parameters;  // path-level and operation-level, resolved
};

class Contract {
 public:
  Contract() : document_(YAML::LoadFile((TestServer::source_dir() / "api" / "openapi.yaml").string())) {}

  // Follows `$ref`s. Nodes are moved with reset(): assigning one YAML node
  // to another would overwrite the document.
  YAML::Node resolve(const YAML::Node& start_node) const {
    YAML::Node node;
    node.reset(start_node);
    while (node.IsMap() && node["$ref"]) {
      auto ref = node["$ref"].as<std::string>();  // "#/components/schemas/Name"
      YAML::Node at;
      at.reset(document_);
      std::size_t start = 2;
      while (start < ref.size()) {
        auto slash = ref.find('/', start);
        const YAML::Node& from = at;
        YAML::Node next = from[ref.substr(start, slash == std::string::npos ? std::string::npos : slash - start)];
        at.reset(next);
        if (slash == std::string::npos) break;
        start = slash + 1;
      }
      node.reset(at);
    }
    return node;
  }

  // Every operation that needs a session (no `security: []` of its own).
  std::vector<Operation> signed_in_operations() const {
    static const std::set<std::string> methods = {"get", "put", "post", "delete", "patch"};
    std::vector<Operation> operations;
    for (const auto& path : document_["paths"]) {
      std::vector<YAML::Node> shared;
      if (path.second["parameters"])
        for (const auto& p : path.second["parameters"]) shared.push_back(resolve(p));
      for (const auto& entry : path.second) {
        std::string method = entry.first.as<std::string>();
        if (!methods.count(method)) continue;
        if (entry.second["security"] && entry.second["security"].size() == 0) continue;
        Operation operation{method, path.first.as<std::string>(), entry.second, shared};
        std::transform(operation.method.begin(), operation.method.end(), operation.method.begin(), ::toupper);
        if (entry.second["parameters"])
          for (const auto& p : entry.second["parameters"]) operation.parameters.push_back(resolve(p));
        operations.push_back(std::move(operation));
      }
    }
    return operations;
  }

  // A small body the schema accepts: its required members with plain
  // values; a member that names a kind of thing in the table gets A's id.
  json example(const YAML::Node& given, const std::map<std::string, std::string>& ids_by_name, bool& carries_id) const {
    const YAML::Node schema = resolve(given);
    if (schema["allOf"]) return example(schema["allOf"][0], ids_by_name, carries_id);
    std::string type = "object";
    if (schema["type"]) {
      if (schema["type"].IsSequence()) {
        for (const auto& t : schema["type"])
          if (t.as<std::string>() != "null") type = t.as<std::string>();
      } else {
        type = schema["type"].as<std::string>();
      }
    }
    if (schema["enum"]) return schema["enum"][0].as<std::string>();
    if (type == "object") {
      json out = json::object();
      std::set<std::string> required;
      if (schema["required"])
        for (const auto& r : schema["required"]) required.insert(r.as<std::string>());
      if (schema["properties"])
        for (const auto& property : schema["properties"]) {
          const auto name = property.first.as<std::string>();
          if (auto id = ids_by_name.find(name); id != ids_by_name.end()) {
            out[name] = id->second;
            carries_id = true;
          } else if (required.count(name)) {
            out[name] = example(property.second, ids_by_name, carries_id);
          }
        }
      return out;
    }
    if (type == "array") return json::array();
    if (type == "integer" || type == "number") return schema["minimum"] ? schema["minimum"].as<std::int64_t>() : 1;
    if (type == "boolean") return false;
    const auto format = schema["format"] ? schema["format"].as<std::string>() : "";
    if (format == "email") return "b@example.com";
    if (format == "date-time") return "2026-01-01T00:00:00.000Z";
    if (format == "uuid") return "00000000-0000-4000-8000-000000000000";
    return "walk";
  }

 private:
  YAML::Node document_;
};

struct Call {
  std::string method, target, body;
  bool carries_id_in_path = false;
  bool carries_id_elsewhere = false;
};

// The operation as B sends it with A's ids; nothing when a parameter has no row.
// With `ids_beyond_the_path`, query parameters and body members named like a
// path parameter ("folderId") carry A's id too.
std::optional<Call> call_for(const Contract& contract, const Operation& operation,
                             const std::map<std::string, std::string>& ids, std::vector<std::string>& unfilled,
                             bool ids_beyond_the_path = true) {
  static const std::regex placeholder(R"(\{([A-Za-z0-9_]+)\})");
  std::map<std::string, std::string> ids_by_name;  // "folderId" -> id, for queries and bodies
  if (ids_beyond_the_path)
    for (const auto& [path, id] : ids)
      if (parameter_name(path) != "id") ids_by_name.emplace(parameter_name(path), id);
  Call call{operation.method, "", ""};
  std::string path;
  std::size_t copied = 0;
  for (std::sregex_iterator match(operation.path.begin(), operation.path.end(), placeholder), end; match != end;
       ++match) {
    const auto stop = static_cast<std::size_t>(match->position(0) + match->length(0));
    const auto parameter_path = operation.path.substr(0, stop);
    auto id = ids.find(parameter_path);
    if (id == ids.end()) {
      unfilled.push_back(parameter_path);
      return std::nullopt;
    }
    path += operation.path.substr(copied, static_cast<std::size_t>(match->position(0)) - copied) + id->second;
    copied = stop;
    const auto& rows = parameter_rows();
    const bool shared = std::any_of(rows.begin(), rows.end(), [&](const ParameterRow& row) {
      return row.path == parameter_path && row.reach == Reach::shared;
    });
    call.carries_id_in_path = call.carries_id_in_path || !shared;
  }
  path += operation.path.substr(copied);
  std::string query;
  for (const auto& parameter : operation.parameters) {
    if (!parameter["in"] || parameter["in"].as<std::string>() != "query") continue;
    const auto name = parameter["name"].as<std::string>();
    if (auto id = ids_by_name.find(name); id != ids_by_name.end()) {
      query += (query.empty() ? "?" : "&") + name + "=" + id->second;
      call.carries_id_elsewhere = true;
    }
  }
  call.target = path + query;
  if (operation.node["requestBody"]) {
    bool carries = false;
    const YAML::Node body = contract.resolve(operation.node["requestBody"]);
    const YAML::Node schema = body["content"]["application/json"]["schema"];
    call.body = schema ? contract.example(schema, ids_by_name, carries).dump() : "{}";
    call.carries_id_elsewhere = call.carries_id_elsewhere || carries;
  }
  return call;
}

// What changes by itself between two reads: signed addresses, their expiry
// and the trace id of each answer.
void drop_volatile(json& value) {
  std::vector<json*> pending{&value};
  while (!pending.empty()) {
    json* at = pending.back();
    pending.pop_back();
    if (at->is_object()) {
      at->erase("url");
      at->erase("expiresAt");
      at->erase("traceId");
    }
    if (at->is_structured())
      for (auto& child : *at) pending.push_back(&child);
  }
}

// Everything A can read: every signed-in GET of the contract, as A, with A's
// live and trashed ids.
std::map<std::string, std::string> view_of(HttpClient& a, const Contract& contract,
                                           const std::vector<std::map<std::string, std::string>>& id_sets) {
  std::map<std::string, std::string> view;
  std::vector<std::string> unfilled;
  for (const auto& operation : contract.signed_in_operations()) {
    if (operation.method != "GET") continue;
    for (const auto& ids : id_sets) {
      auto call = call_for(contract, operation, ids, unfilled);
      if (!call) continue;
      auto answer = a.get(call->target);
      auto body = json::parse(answer.body, nullptr, false);
      drop_volatile(body);
      view[call->target] = std::to_string(answer.status) + " " + (body.is_discarded() ? answer.body : body.dump());
    }
  }
  return view;
}

TEST(CrossAccount, NoOperationOfTheContractReachesAnotherAccountsData) {
  // A administers, so that A can make what only administrators make (polls).
  TestServer server({.args = {"--admin-email", "ann@example.com"}});
  auto ann = signed_in_browser(server, "ann@example.com");
  auto bob = signed_in_browser(server, "bob@example.com");
  Owner a(*ann);
  for (const auto& row : parameter_rows()) {
    a.live[row.path] = row.make(a);
    if (row.trash_method.empty()) {
      a.trashed[row.path] = a.live[row.path];
    } else {
      const auto id = row.make(a);
      std::string path = row.path;
      path.replace(path.rfind('{'), std::string::npos, id);
      auto answer = ann->request(row.trash_method, path);
      ASSERT_LT(answer.status, 300) << row.trash_method << " " << path << ": " << answer.body;
      a.trashed[row.path] = id;
    }
  }
  save(*ann, expect_status(ann->get("/api/notes/" + a.id("/api/notes/{noteId}")), 200),
       {{"body", "a secret body"}, {"tags", {"a-secret-tag"}}});

  const std::set<std::string> a_ids = a.made;

  Contract contract;
  const auto before = view_of(*ann, contract, {a.live, a.trashed});
  std::vector<std::string> unfilled;
  int walked = 0;
  for (const auto* ids : {&a.live, &a.trashed}) {
    for (const auto& operation : contract.signed_in_operations()) {
      std::vector<Call> calls;
      if (auto call = call_for(contract, operation, *ids, unfilled)) calls.push_back(*call);
      // B's own use of the operation, too: it must not show A's things.
      if (auto call = call_for(contract, operation, *ids, unfilled, false);
          call && !calls.empty() && calls[0].carries_id_elsewhere)
        calls.push_back(*call);
      for (const auto& call : calls) {
        ++walked;
        auto answer = bob->request(call.method, call.target, call.body, call.body.empty() ? "" : "application/json");
        const std::string what = call.method + " " + call.target + " " + call.body;
        if (call.carries_id_in_path) {
          EXPECT_TRUE(answer.status == 404 || answer.status == 403)
              << what << " answered " << answer.status << ": " << answer.body;
        } else if (call.carries_id_elsewhere && call.method != "GET") {
          // A write must not link B's things to A's.
          EXPECT_TRUE(answer.status == 400 || answer.status == 404 || answer.status == 403)
              << what << " answered " << answer.status << ": " << answer.body;
        } else if (call.carries_id_elsewhere) {
          // A filter on A's thing finds nothing of B's, or is refused; what it shows is checked below.
          EXPECT_TRUE(answer.status == 200 || answer.status == 400 || answer.status == 404 || answer.status == 403)
              << what << " answered " << answer.status << ": " << answer.body;
        } else {
          EXPECT_LT(answer.status, 500) << what << ": " << answer.body;
        }
        for (const auto& id : a_ids)
          EXPECT_EQ(answer.body.find(id), std::string::npos) << what << " showed one of A's ids: " << answer.body;
        EXPECT_EQ(answer.body.find("a secret body"), std::string::npos) << what << ": " << answer.body;
      }
    }
  }
  std::sort(unfilled.begin(), unfilled.end());
  unfilled.erase(std::unique(unfilled.begin(), unfilled.end()), unfilled.end());
  for (const auto& path : unfilled)
    ADD_FAILURE() << "the contract has the path parameter " << path
                  << " but the isolation walk cannot make one: add its row to parameter_rows()";
  EXPECT_GT(walked, 0);

  const auto after = view_of(*ann, contract, {a.live, a.trashed});
  for (const auto& [target, seen] : before) EXPECT_EQ(after.at(target), seen) << "A's " << target << " changed";
}

}  // namespace
}  // namespace morvantile::testing
