// The router against the API contract (api/openapi.yaml): every operation of
// the contract is routed, and nothing is routed that the contract lacks.
#include "app/app_context.hpp"
#include "app/feature_registry.hpp"
#include "support/test_database.hpp"
#include "support/test_server.hpp"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <set>

using namespace morvantile;
using morvantile::testing::TestDatabase;
using morvantile::testing::TestServer;

namespace {

using Operation = std::pair<std::string, std::string>;  // method, path template

std::set<Operation> contract_operations() {
  YAML::Node document = YAML::LoadFile((TestServer::source_dir() / "api" / "openapi.yaml").string());
  std::set<Operation> operations;
  static const std::set<std::string> methods = {"get", "put", "post", "delete", "options", "head", "patch", "trace"};
  for (const auto& path : document["paths"]) {
    for (const auto& entry : path.second) {
      std::string method = entry.first.as<std::string>();
      if (!methods.count(method)) continue;  // parameters, summary, ...
      std::transform(method.begin(), method.end(), method.begin(), ::toupper);
      operations.emplace(method, path.first.as<std::string>());
    }
  }
  return operations;
}

std::string listing(const std::set<Operation>& operations) {
  std::string text;
  for (const auto& [method, path] : operations) text += "  " + method + " " + path + "\n";
  return text;
}

TEST(Contract, EveryOperationIsRoutedAndNothingElse) {
  auto folder = std::filesystem::temp_directory_path() / ("morvantile-contract-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::set<Operation> routed;
  std::set<Operation> misguarded;  // /api/admin/ without the administrators' guard, or the guard elsewhere
  {
    TestDatabase database(folder / "db");
    auto parsed = config::parse_config({"--data", (folder / "data").string(), "--database", database.url()},
                                       [](const std::string&) { return std::nullopt; }, folder);
    auto config = *parsed.config;
    config.public_origin = "http://127.0.0.1:1";
    auto store = database.open();
    store->migrate(app::FeatureRegistry::all_migrations());
    auto secrets = config::Secrets::load_or_create(config.data_dir);
    http::Router router;
    app::AppContext context(config, *store, secrets, router);
    for (const auto& feature : app::FeatureRegistry::all())
      if (feature.install) feature.install(context);
    for (const auto& route : router.routes()) {
      routed.emplace(route.method, route.path_template);
      const bool admin_path = route.path_template.rfind("/api/admin/", 0) == 0;
      if (admin_path != (route.access == http::Access::administrators))
        misguarded.emplace(route.method, route.path_template);
    }
    context.run_stop_tasks();
  }
  std::filesystem::remove_all(folder);

  auto contract = contract_operations();
  std::set<Operation> missing, extra;
  std::set_difference(contract.begin(), contract.end(), routed.begin(), routed.end(), std::inserter(missing, missing.end()));
  std::set_difference(routed.begin(), routed.end(), contract.begin(), contract.end(), std::inserter(extra, extra.end()));
  EXPECT_TRUE(missing.empty()) << "in the contract but not routed:\n" << listing(missing);
  EXPECT_TRUE(extra.empty()) << "routed but not in the contract:\n" << listing(extra);
  EXPECT_TRUE(misguarded.empty()) << "administrators-only exactly under /api/admin/:\n" << listing(misguarded);
}

TEST(Contract, EveryPathTemplateIsAnApiPath) {
  for (const auto& [method, path] : contract_operations()) {
    EXPECT_EQ(path.rfind("/api/", 0), 0u) << method << " " << path;
    EXPECT_EQ(path.find("//"), std::string::npos) << path;
    EXPECT_NE(path.back(), '/') << path;
  }
}

}  // namespace
