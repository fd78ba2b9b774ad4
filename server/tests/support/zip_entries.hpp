#pragma once
// Reading a ZIP answer in tests.
#include <map>
#include <string>

namespace morvantile::testing {

// Every entry of a ZIP held in memory, by name; throws when it is not a ZIP.
std::map<std::string, std::string> zip_entries(const std::string& archive);

}  // namespace morvantile::testing
