#include "http/json_body.hpp"

#include "http/request_json.hpp"

namespace morvantile::http {

namespace {
nlohmann::json parse_object(const std::string& text) {
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json::object();
  nlohmann::json value = parse_request_json(text, JsonCharacters::text_only);
  if (!value.is_object()) throw Problem::bad_request("The request body must be a JSON object.");
  return value;
}
}  // namespace

JsonBody::JsonBody(const Request& request) : object_(parse_object(request.body)) {}

JsonBody::JsonBody(nlohmann::json object) : object_(std::move(object)) {
  if (!object_.is_object()) throw Problem::bad_request("The request body must be a JSON object.");
}

bool JsonBody::has(std::string_view field) const { return object_.contains(field); }

bool JsonBody::is_null(std::string_view field) const {
  auto it = object_.find(field);
  return it != object_.end() && it->is_null();
}

const nlohmann::json* JsonBody::find(std::string_view field, Presence presence) {
  auto it = object_.find(field);
  if (it == object_.end() || it->is_null()) {
    if (presence == Presence::required) fail(std::string(field), "required", "This field is required.");
    return nullptr;
  }
  return &*it;
}

void JsonBody::wrong_type(std::string_view field, const char* expected) {
  fail(std::string(field), "invalid_type", std::string("This field must be ") + expected + ".");
}

std::optional<std::string> JsonBody::string(std::string_view field, Presence presence) {
  const auto* value = find(field, presence);
  if (!value) return std::nullopt;
  if (!value->is_string()) return wrong_type(field, "a string"), std::nullopt;
  return value->get<std::string>();
}

std::optional<std::int64_t> JsonBody::integer(std::string_view field, Presence presence) {
  const auto* value = find(field, presence);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return value->get<std::int64_t>();
  if (value->is_number_float()) {
    double d = value->get<double>();
    if (d == static_cast<double>(static_cast<std::int64_t>(d)) && d > -9.2e18 && d < 9.2e18)
      return static_cast<std::int64_t>(d);
  }
  return wrong_type(field, "a whole number"), std::nullopt;
}

std::optional<double> JsonBody::number(std::string_view field, Presence presence) {
  const auto* value = find(field, presence);
  if (!value) return std::nullopt;
  if (!value->is_number()) return wrong_type(field, "a number"), std::nullopt;
  return value->get<double>();
}

std::optional<bool> JsonBody::boolean(std::string_view field, Presence presence) {
  const auto* value = find(field, presence);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) return wrong_type(field, "true or false"), std::nullopt;
  return value->get<bool>();
}

std::optional<nlohmann::json> JsonBody::object(std::string_view field, Presence presence) {
  const auto* value = find(field, presence);
  if (!value) return std::nullopt;
  if (!value->is_object()) return wrong_type(field, "an object"), std::nullopt;
  return *value;
}

std::optional<nlohmann::json> JsonBody::array(std::string_view field, Presence presence) {
  const auto* value = find(field, presence);
  if (!value) return std::nullopt;
  if (!value->is_array()) return wrong_type(field, "a list"), std::nullopt;
  return *value;
}

void JsonBody::fail(std::string field, std::string code, std::string message) {
  errors_.push_back(FieldError{std::move(field), std::move(code), std::move(message)});
}

void JsonBody::finish() const {
  if (!errors_.empty()) throw Problem::invalid(errors_);
}

}  // namespace morvantile::http
