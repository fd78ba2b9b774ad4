#include "metrics_fixture.hpp"

#include <stdexcept>

namespace morvantile::testing {

std::string unit_id(HttpClient& client, const std::string& code) {
  auto page = expect_status(client.get("/api/units?limit=100"), 200);
  for (const auto& unit : page["items"])
    if (unit["code"] == code) return unit["id"];
  throw std::runtime_error("no built-in unit " + code);
}

nlohmann::json make_metric(HttpClient& client, const std::string& name, const std::string& unit_code,
                           nlohmann::json extra) {
  extra["name"] = name;
  extra["unitId"] = unit_id(client, unit_code);
  return expect_status(client.post("/api/metrics", extra), 201);
}

}  // namespace morvantile::testing
