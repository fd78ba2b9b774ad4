#include "notes_fixture.hpp"

#include <zip.h>

#include <chrono>
#include <stdexcept>
#include <thread>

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

namespace {

// Every entry of a ZIP held in memory, by name.
std::map<std::string, std::string> zip_entries(const std::string& archive) {
  std::map<std::string, std::string> entries;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  zip_error_fini(&error);
  if (!zip) {
    if (source) zip_source_free(source);
    throw std::runtime_error("not a ZIP");
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    std::string text;
    if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
      char buffer[4096];
      zip_int64_t n;
      while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
      zip_fclose(file);
    }
    entries[zip_get_name(zip, static_cast<zip_uint64_t>(i), 0)] = text;
  }
  zip_discard(zip);
  return entries;
}

}  // namespace

std::map<std::string, std::string> exported(const TestServer& server, HttpClient& client) {
  const std::string id = expect_status(client.post("/api/account/exports", json::object()), 202)["id"];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (client.get("/api/account/exports").json()["items"][0]["status"] == "pending") {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the export stayed pending");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string url = expect_status(client.get("/api/account/exports/" + id + "/download"), 200)["url"];
  if (url.rfind(server.base_url(), 0) == 0) url = url.substr(server.base_url().size());
  auto zip = client.get(url);
  if (zip.status != 200) throw std::runtime_error("the download answered " + zip.body);
  return zip_entries(zip.body);
}

}  // namespace morvantile::testing
