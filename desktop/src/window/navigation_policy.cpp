#include "navigation_policy.h"

#include "own_origin.h"

namespace morvantile::window {

NavigationDecision decide_navigation(std::string_view url) {
  if (is_own(url)) return NavigationDecision::allow;
  auto scheme = scheme_of(url);
  if (scheme == "about" || scheme == "blob") return NavigationDecision::allow;
  return NavigationDecision::open_outside_and_cancel;
}

NewWindowDecision decide_new_window(std::string_view url) {
  if (is_own(url)) {
    if (auto payload = navigate_payload(url)) return {true, *payload};
  }
  return {};
}

bool is_external_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace morvantile::window
