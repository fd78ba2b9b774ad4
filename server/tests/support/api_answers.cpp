#include "support/api_answers.hpp"

#include "support/zip_entries.hpp"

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

std::vector<std::string> error_fields(const HttpResponse& response) {
  std::vector<std::string> fields;
  auto body = json::parse(response.body, nullptr, false);
  if (body.is_object() && body.contains("errors"))
    for (const auto& error : body["errors"]) fields.push_back(error["field"]);
  return fields;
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
