// The link handler of a desktop sign-in: a link that completes the pending
// sign-in brings the window to the front and goes to the page as `sign-in`.
// Every other link is ignored without a trace.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "main/shell_state.h"

namespace morvantile::auth {

struct SignInPage {
  std::function<void()> focus;
  // Sends the `sign-in` event to window `main`; the error text when it cannot.
  std::function<std::optional<std::string>(const nlohmann::json& hand_off)> send;
};

void deliver_sign_in(SignIn& sign_in, std::string_view url, std::chrono::steady_clock::time_point now,
                     const SignInPage& page);

}  // namespace morvantile::auth
