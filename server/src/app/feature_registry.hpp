#pragma once
// The one registration point of feature areas. Each area registers itself from
// its own .cpp file, so adding an area edits no shared file:
//
//   MORVANTILE_FEATURE(iam_feature, {
//       .area = "iam", .rank = 10,
//       .migrations = [] { return std::vector<store::Migration>{...}; },
//       .install = [](app::AppContext& app) { app.router.add(...); },
//   });
//
// Migrations run in order of rank (lower first; areas others refer to, such
// as accounts, rank low), then area name, then version.
#include "app/app_context.hpp"
#include "store/migration.hpp"

#include <functional>
#include <string>
#include <vector>

namespace morvantile::app {

struct Feature {
  std::string area;
  int rank = 50;
  std::function<std::vector<store::Migration>()> migrations;
  std::function<void(AppContext&)> install;
};

class FeatureRegistry {
 public:
  static bool add(Feature feature);  // returns true, for static registration
  static std::vector<Feature> all();  // sorted by rank, then area
  static std::vector<store::Migration> all_migrations();
};

}  // namespace morvantile::app

#define MORVANTILE_FEATURE(name, ...) \
  static const bool name##_registered = ::morvantile::app::FeatureRegistry::add(::morvantile::app::Feature __VA_ARGS__)
