#include "notes_fixture.hpp"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace morvantile::testing {

using nlohmann::json;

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


std::vector<std::string> labels(const json& page) {
  std::vector<std::string> out;
  for (const auto& item : page["items"]) out.push_back(item["kind"] == "folder" ? item["name"] : item["title"]);
  return out;
}


}  // namespace morvantile::testing
