/*
 * Builds the server options and JSON requests shared by the feedback tests.
 */
#include "feedback_fixture.hpp"

namespace morvantile::testing {

TestServerOptions with_feedback_admin() { return {.args = {"--admin-email", feedback_admin}}; }

nlohmann::json make_poll(HttpClient& admin, const std::vector<std::string>& titles, const nlohmann::json& extra) {
  nlohmann::json items = nlohmann::json::array();
  for (const auto& title : titles) items.push_back({{"title", title}});
  nlohmann::json body = {{"title", "What next?"}, {"items", items}};
  // Replaces whole top-level keys, so a title or items list in extra takes the place of the
  // default one.
  body.update(extra);
  return expect_status(admin.post("/api/admin/polls", body), 201);
}

std::string id_of(const nlohmann::json& object) { return object["id"].get<std::string>(); }

}  // namespace morvantile::testing
