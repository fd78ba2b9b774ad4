#include "auth/start_sign_in.h"

#include <mutex>

#include "auth/pkce_challenge.h"
#include "auth/random_secret.h"

namespace morvantile::auth {

std::string approval_address(std::string_view web_origin, std::string_view challenge, std::string_view state) {
  std::string address(web_origin);
  address += "/desktop/sign-in?challenge=";
  address += challenge;
  address += "&state=";
  address += state;
  return address;
}

CommandResult start_sign_in(SignIn& sign_in, std::string_view web_origin, std::chrono::steady_clock::time_point now,
                            const OpenInBrowser& open) {
  auto verifier = random_secret();
  auto state = random_secret();
  if (!verifier || !state) return CommandError::framework("the system random source is not available");
  auto address = approval_address(web_origin, s256_challenge(*verifier), *state);
  {
    std::lock_guard guard(sign_in.lock);
    sign_in.pending = Pending{std::move(*verifier), std::move(*state), now};
  }
  if (auto error = open(address)) return CommandError::opener(std::move(*error));
  return nlohmann::json(nullptr);
}

}  // namespace morvantile::auth
