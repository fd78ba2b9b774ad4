#include "exports/export_registry.hpp"

#include <algorithm>
#include <mutex>

namespace morvantile::exports {

namespace {

std::mutex& registry_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<ExportWriter>& writers() {
  static std::vector<ExportWriter> list;
  return list;
}

}  // namespace

bool ExportRegistry::add(ExportWriter writer) {
  std::lock_guard lock(registry_mutex());
  writers().push_back(std::move(writer));
  return true;
}

std::vector<ExportWriter> ExportRegistry::all() {
  std::lock_guard lock(registry_mutex());
  auto list = writers();
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.area < b.area; });
  return list;
}

}  // namespace morvantile::exports
