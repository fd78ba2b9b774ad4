// The router against the API contract (api/openapi.yaml): every operation of
// the contract is routed, nothing is routed that the contract lacks, and a
// route is open to everyone exactly when the contract says so (`security: []`).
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

struct ContractOperations {
  std::set<Operation> all;
  std::set<Operation> open;  // with `security: []`: no session needed
};

ContractOperations contract_operations() {
  YAML::Node document = YAML::LoadFile((TestServer::source_dir() / "api" / "openapi.yaml").string());
  ContractOperations operations;
  static const std::set<std::string> methods = {"get", "put", "post", "delete", "options", "head", "patch", "trace"};
  for (const auto& path : document["paths"]) {
    for (const auto& entry : path.second) {
      std::string method = entry.first.as<std::string>();
      if (!methods.count(method)) continue;  // parameters, summary, ...
      std::transform(method.begin(), method.end(), method.begin(), ::toupper);
      const Operation operation{method, path.first.as<std::string>()};
      operations.all.insert(operation);
      if (entry.second["security"] && entry.second["security"].size() == 0) operations.open.insert(operation);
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
  std::set<Operation> routed_open;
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
      if (route.access == http::Access::public_route) routed_open.emplace(route.method, route.path_template);
      const bool admin_path = route.path_template.rfind("/api/admin/", 0) == 0;
      if (admin_path != (route.access == http::Access::administrators))
        misguarded.emplace(route.method, route.path_template);
    }
    context.run_stop_tasks();
  }
  std::filesystem::remove_all(folder);

  const auto operations = contract_operations();
  const auto& contract = operations.all;
  std::set<Operation> missing, extra, open_by_mistake, closed_by_mistake;
  std::set_difference(contract.begin(), contract.end(), routed.begin(), routed.end(), std::inserter(missing, missing.end()));
  std::set_difference(routed.begin(), routed.end(), contract.begin(), contract.end(), std::inserter(extra, extra.end()));
  EXPECT_TRUE(missing.empty()) << "in the contract but not routed:\n" << listing(missing);
  EXPECT_TRUE(extra.empty()) << "routed but not in the contract:\n" << listing(extra);
  EXPECT_TRUE(misguarded.empty()) << "administrators-only exactly under /api/admin/:\n" << listing(misguarded);
  std::set_difference(routed_open.begin(), routed_open.end(), operations.open.begin(), operations.open.end(),
                      std::inserter(open_by_mistake, open_by_mistake.end()));
  std::set_difference(operations.open.begin(), operations.open.end(), routed_open.begin(), routed_open.end(),
                      std::inserter(closed_by_mistake, closed_by_mistake.end()));
  EXPECT_TRUE(open_by_mistake.empty()) << "routed without a session but the contract asks for one:\n"
                                       << listing(open_by_mistake);
  EXPECT_TRUE(closed_by_mistake.empty()) << "open to everyone in the contract but routed behind a session:\n"
                                         << listing(closed_by_mistake);
}

TEST(Contract, EveryPathTemplateIsAnApiPath) {
  for (const auto& [method, path] : contract_operations().all) {
    EXPECT_EQ(path.rfind("/api/", 0), 0u) << method << " " << path;
    EXPECT_EQ(path.find("//"), std::string::npos) << path;
    EXPECT_NE(path.back(), '/') << path;
  }
}

}  // namespace
