#include "auth/sign_in_delivery.h"

#include "auth/complete.h"
#include "platform/log.h"

namespace morvantile::auth {

void deliver_sign_in(SignIn& sign_in, std::string_view url, std::chrono::steady_clock::time_point now,
                     const SignInPage& page) {
  auto hand_off = complete(sign_in, url, now);
  if (!hand_off) return;
  page.focus();
  if (auto error = page.send(to_json(*hand_off))) {
    platform::log("auth", platform::LogLevel::warn, "couldn't hand the sign-in to the page: " + *error);
  }
}

}  // namespace morvantile::auth
