#include "app/feature_registry.hpp"

#include <algorithm>

namespace morvantile::app {

namespace {
std::vector<Feature>& registered() {
  static std::vector<Feature> features;  // filled before main by static registration
  return features;
}
}  // namespace

bool FeatureRegistry::add(Feature feature) {
  registered().push_back(std::move(feature));
  return true;
}

std::vector<Feature> FeatureRegistry::all() {
  std::vector<Feature> features = registered();
  std::stable_sort(features.begin(), features.end(), [](const Feature& a, const Feature& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.area < b.area;
  });
  return features;
}

std::vector<store::Migration> FeatureRegistry::all_migrations() {
  std::vector<store::Migration> migrations;
  for (const auto& feature : all()) {
    if (!feature.migrations) continue;
    auto own = feature.migrations();
    std::stable_sort(own.begin(), own.end(), [](const auto& a, const auto& b) { return a.version < b.version; });
    migrations.insert(migrations.end(), own.begin(), own.end());
  }
  return migrations;
}

}  // namespace morvantile::app
