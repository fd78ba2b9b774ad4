#include "goals/goal_sources.hpp"

#include <map>
#include <mutex>

namespace morvantile::goals {

namespace {

std::mutex& registry_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, GoalSource>& sources() {
  static std::map<std::string, GoalSource> map;
  return map;
}

}  // namespace

bool GoalSources::add(GoalSource source) {
  std::lock_guard lock(registry_mutex());
  auto name = source.name;
  sources().insert_or_assign(std::move(name), std::move(source));
  return true;
}

const GoalSource* GoalSources::find(const std::string& name) {
  std::lock_guard lock(registry_mutex());
  auto found = sources().find(name);
  return found == sources().end() ? nullptr : &found->second;
}

std::vector<const GoalSource*> GoalSources::all() {
  std::lock_guard lock(registry_mutex());
  std::vector<const GoalSource*> list;
  for (const auto& [name, source] : sources()) list.push_back(&source);
  return list;
}

}  // namespace morvantile::goals
