// The D-Bus names of the single-instance rule, derived from the application
// identifier.
#pragma once

#include <string>
#include <string_view>

namespace morvantile::platform {

inline constexpr std::string_view single_instance_interface = "org.SingleInstance.DBus";

// "{app id}.SingleInstance"
std::string single_instance_bus_name(std::string_view app_id);

// The bus name with "." turned into "/", then "-" into "_", and a leading "/".
std::string single_instance_object_path(std::string_view bus_name);

}  // namespace morvantile::platform
