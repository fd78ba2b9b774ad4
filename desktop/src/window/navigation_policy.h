// The decisions of the main webview's navigation and new-window handlers.
#pragma once

#include <string>
#include <string_view>

namespace morvantile::window {

enum class NavigationDecision {
  allow,                    // own address, or about: and blob:
  open_outside_and_cancel,  // hand to the system browser (if it takes the scheme) and stay put
};

NavigationDecision decide_navigation(std::string_view url);

// A new window is never created: own addresses become a navigate event with
// this payload, anything else goes to the system browser.
struct NewWindowDecision {
  bool navigate_in_page = false;
  std::string payload;
};

NewWindowDecision decide_new_window(std::string_view url);

// The schemes open_outside gives to the system browser.
bool is_external_scheme(std::string_view scheme);

}  // namespace morvantile::window
