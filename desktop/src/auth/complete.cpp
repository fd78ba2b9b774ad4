#include "auth/complete.h"

#include <mutex>

#include "auth/sign_in_link.h"

namespace morvantile::auth {

namespace {

// Takes as long for a near miss as for a far one, so that the time of an
// answer tells nothing about the pending state.
bool equal_in_constant_time(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

}  // namespace

std::optional<HandOff> complete(SignIn& sign_in, std::string_view url, std::chrono::steady_clock::time_point now) {
  auto link = parse_sign_in_link(url);
  if (!link) return std::nullopt;
  std::lock_guard guard(sign_in.lock);
  auto& pending = sign_in.pending;
  if (!pending || now - pending->started > sign_in_lifetime || !equal_in_constant_time(link->state, pending->state)) {
    return std::nullopt;
  }
  HandOff hand_off{std::move(link->code), std::move(pending->verifier), std::string(device_name)};
  pending.reset();
  return hand_off;
}

}  // namespace morvantile::auth
