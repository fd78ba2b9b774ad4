// Starting a desktop sign-in: a fresh verifier and state become the pending
// sign-in, and the system browser opens the web application's approval page
// with the challenge.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "main/command_error.h"
#include "main/shell_state.h"

namespace morvantile::auth {

// Opens an address in the system browser; the opener's error text on failure.
using OpenInBrowser = std::function<std::optional<std::string>(std::string_view url)>;

// {origin}/desktop/sign-in?challenge=…&state=…
std::string approval_address(std::string_view web_origin, std::string_view challenge, std::string_view state);

// Null, or the opener's error (the new pending sign-in stays either way).
CommandResult start_sign_in(SignIn& sign_in, std::string_view web_origin, std::chrono::steady_clock::time_point now,
                            const OpenInBrowser& open);

}  // namespace morvantile::auth
