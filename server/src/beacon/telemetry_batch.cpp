#include "beacon/telemetry_batch.hpp"

#include "store/timestamp.hpp"

#include <string>

namespace morvantile::beacon {

namespace {

using nlohmann::json;

class Checker {
 public:
  std::vector<http::FieldError> errors;

  void fail(const std::string& field, const std::string& message) {
    errors.push_back({field, "invalid", message});
  }

  // A string member, required or optional (optional ones may also be null).
  void string(const json& object, const std::string& prefix, const char* member, bool required,
              std::size_t max_bytes) {
    const auto field = prefix + member;
    auto it = object.find(member);
    if (it == object.end() || it->is_null()) {
      if (required) fail(field, "This is required.");
      return;
    }
    if (!it->is_string()) return fail(field, "This must be text.");
    if (it->get_ref<const std::string&>().size() > max_bytes) fail(field, "This is too long.");
  }

  void instant(const json& object, const std::string& prefix, const char* member) {
    const auto field = prefix + member;
    auto it = object.find(member);
    if (it == object.end() || !it->is_string() || !store::parse_instant(it->get<std::string>())) {
      fail(field, "This must be an ISO 8601 instant.");
    }
  }

  const json* list(const json& batch, const char* member) {
    auto it = batch.find(member);
    if (it == batch.end() || !it->is_array()) {
      fail(member, "This must be a list.");
      return nullptr;
    }
    if (it->size() > max_items_per_list) {
      fail(member, "A batch holds at most " + std::to_string(max_items_per_list) + " items here.");
      return nullptr;
    }
    return &*it;
  }

  void event(const json& item, const std::string& prefix) {
    if (!item.is_object()) return fail(prefix.substr(0, prefix.size() - 1), "This must be an object.");
    string(item, prefix, "name", true, 100);
    if (item.contains("props") && !item["props"].is_null() && !item["props"].is_object()) {
      fail(prefix + "props", "This must be an object.");
    }
    instant(item, prefix, "occurredAt");
    string(item, prefix, "route", false, 500);
    string(item, prefix, "traceId", false, 64);
  }

  void diagnostic(const json& item, const std::string& prefix) {
    if (!item.is_object()) return fail(prefix.substr(0, prefix.size() - 1), "This must be an object.");
    const auto kind = item.value("kind", json()).is_string() ? item["kind"].get<std::string>() : "";
    instant(item, prefix, "occurredAt");
    string(item, prefix, "route", false, 500);
    string(item, prefix, "traceId", false, 64);
    if (kind == "error") {
      string(item, prefix, "message", true, 4000);
      string(item, prefix, "stack", false, 32000);
      if (item.contains("breadcrumbs") && !item["breadcrumbs"].is_array()) {
        fail(prefix + "breadcrumbs", "This must be a list.");
      }
    } else if (kind == "log") {
      string(item, prefix, "message", true, 4000);
      const auto level = item.value("level", json());
      if (level != "info" && level != "warn" && level != "error") {
        fail(prefix + "level", "This must be info, warn or error.");
      }
    } else {
      fail(prefix + "kind", "This must be error or log.");
    }
  }
};

}  // namespace

std::vector<http::FieldError> batch_errors(const json& batch) {
  Checker check;
  if (!batch.is_object()) {
    check.fail("body", "A telemetry batch must be a JSON object.");
    return check.errors;
  }
  check.string(batch, "", "version", true, 64);
  check.instant(batch, "", "sentAt");
  if (const auto* events = check.list(batch, "events")) {
    for (std::size_t i = 0; i < events->size(); ++i) {
      check.event((*events)[i], "events[" + std::to_string(i) + "].");
    }
  }
  if (const auto* diagnostics = check.list(batch, "telemetry")) {
    for (std::size_t i = 0; i < diagnostics->size(); ++i) {
      check.diagnostic((*diagnostics)[i], "telemetry[" + std::to_string(i) + "].");
    }
  }
  return check.errors;
}

}  // namespace morvantile::beacon
