// The update endpoint's address with its placeholders filled in:
// {{current_version}}, {{target}}, {{arch}} and {{bundle_type}}, written
// plainly or percent-encoded (%7B%7B…%7D%7D, either hex case).
#pragma once

#include <string>
#include <string_view>

namespace morvantile::updates {

struct EndpointValues {
  std::string_view current_version;
  std::string_view target;
  std::string_view arch;
  std::string_view bundle_type;
};

std::string fill_endpoint(std::string_view endpoint, const EndpointValues& values);

// Whether `address` is an absolute https address with a host.
bool is_https_address(std::string_view address);

}  // namespace morvantile::updates
