#include "notes_fixture.hpp"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/zip_entries.hpp"

namespace morvantile::testing {

using nlohmann::json;

json expect_status(const HttpResponse& response, long expected) {
  if (response.status != expected)
    throw std::runtime_error("expected " + std::to_string(expected) + ", got " + std::to_string(response.status) +
                             ": " + response.body);
  return response.body.empty() ? json::object() : response.json();
}

json make_folder(HttpClient& client, const std::string& name, const std::optional<std::string>& parent) {
  return expect_status(
      client.post("/api/note-folders", {{"name", name}, {"parentId", parent ? json(*parent) : json()}}), 201);
}

json make_note(HttpClient& client, const std::string& title, const std::optional<std::string>& folder) {
  return expect_status(client.post("/api/notes", {{"title", title}, {"folderId", folder ? json(*folder) : json()}}),
                       201);
}

HttpResponse save(HttpClient& client, const json& note, json fields) {
  fields["version"] = note["version"];
  return client.patch("/api/notes/" + note["id"].get<std::string>(), fields);
}

std::vector<HttpResponse> all_at_once(const TestServer& server, const std::string& token, int writers,
                                      const std::function<HttpResponse(HttpClient&, int)>& send) {
  std::vector<HttpResponse> answers(writers);
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < writers; ++i) {
    threads.emplace_back([&, i] {
      HttpClient client(server.base_url());
      client.set_header("Authorization", "Bearer " + token);
      ++ready;
      while (ready < writers) std::this_thread::yield();
      answers[i] = send(client, i);
    });
  }
  for (auto& thread : threads) thread.join();
  return answers;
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
