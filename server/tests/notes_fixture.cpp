#include "notes_fixture.hpp"

#include <stdexcept>

namespace morvantile::testing {

using nlohmann::json;

json expect_status(const HttpResponse& response, long expected) {
  if (response.status != expected)
    throw std::runtime_error("expected " + std::to_string(expected) + ", got " + std::to_string(response.status) +
                             ": " + response.body);
  return response.body.empty() ? json::object() : response.json();
}

json make_folder(HttpClient& client, const std::string& name, const std::optional<std::string>& parent) {
  return expect_status(client.post("/api/note-folders", {{"name", name}, {"parentId", parent ? json(*parent) : json()}}),
                       201);
}

json make_note(HttpClient& client, const std::string& title, const std::optional<std::string>& folder) {
  return expect_status(client.post("/api/notes", {{"title", title}, {"folderId", folder ? json(*folder) : json()}}), 201);
}

HttpResponse save(HttpClient& client, const json& note, json fields) {
  fields["version"] = note["version"];
  return client.patch("/api/notes/" + note["id"].get<std::string>(), fields);
}

std::vector<std::string> error_fields(const HttpResponse& response) {
  std::vector<std::string> fields;
  auto body = json::parse(response.body, nullptr, false);
  if (body.is_object() && body.contains("errors"))
    for (const auto& error : body["errors"]) fields.push_back(error["field"]);
  return fields;
}

std::vector<std::string> labels(const json& page) {
  std::vector<std::string> out;
  for (const auto& item : page["items"]) out.push_back(item["kind"] == "folder" ? item["name"] : item["title"]);
  return out;
}

}  // namespace morvantile::testing
