#pragma once
// Reads a JSON object body field by field and collects field errors, so one
// answer names every wrong field. `finish()` throws them as one Problem.
//
//   JsonBody body(request);
//   auto email = body.string("email", Presence::required);
//   auto day = body.integer("weekStartDay");
//   body.finish();
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/problem.hpp"
#include "http/request.hpp"

namespace morvantile::http {

enum class Presence { optional, required };

class JsonBody {
 public:
  // Throws Problem (400 bad_request) when the body is not JSON or not an
  // object, nests too deep, holds too many values or carries U+0000 in any
  // text (see request_json.hpp). An empty body reads as an empty object.
  explicit JsonBody(const Request& request);
  explicit JsonBody(nlohmann::json object);

  bool has(std::string_view field) const;      // present, even when null
  bool is_null(std::string_view field) const;  // present and null

  // Each getter answers nothing for an absent or null field (recording
  // "required" when it must be there) and records "invalid_type" for a value
  // of another JSON type.
  std::optional<std::string> string(std::string_view field, Presence presence = Presence::optional);
  std::optional<std::int64_t> integer(std::string_view field, Presence presence = Presence::optional);
  std::optional<double> number(std::string_view field, Presence presence = Presence::optional);
  std::optional<bool> boolean(std::string_view field, Presence presence = Presence::optional);
  std::optional<nlohmann::json> object(std::string_view field, Presence presence = Presence::optional);
  std::optional<nlohmann::json> array(std::string_view field, Presence presence = Presence::optional);

  // Records a field error found by the caller's own checks.
  void fail(std::string field, std::string code, std::string message);
  bool ok() const { return errors_.empty(); }
  const std::vector<FieldError>& errors() const { return errors_; }
  void finish() const;  // throws Problem::invalid(errors) when any was recorded

  const nlohmann::json& json() const { return object_; }

 private:
  const nlohmann::json* find(std::string_view field, Presence presence);
  void wrong_type(std::string_view field, const char* expected);

  nlohmann::json object_;
  std::vector<FieldError> errors_;
};

}  // namespace morvantile::http
