#include "single_instance_names.h"

#include <algorithm>

namespace morvantile::platform {

std::string single_instance_bus_name(std::string_view app_id) { return std::string(app_id) + ".SingleInstance"; }

std::string single_instance_object_path(std::string_view bus_name) {
  std::string path(bus_name);
  std::replace(path.begin(), path.end(), '.', '/');
  std::replace(path.begin(), path.end(), '-', '_');
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

}  // namespace morvantile::platform
