// What the shell hands the page with the `sign-in` event once a sign-in link
// matched: the page exchanges it for a session token.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace morvantile::auth {

inline constexpr std::string_view device_name = "Morvantile for Linux";

struct HandOff {
  std::string code;
  std::string code_verifier;
  std::string device_name;

  bool operator==(const HandOff&) const = default;
};

// {"code", "codeVerifier", "deviceName"}.
nlohmann::json to_json(const HandOff& hand_off);

}  // namespace morvantile::auth
