#pragma once
// Names and lifetimes of the sign-in credentials.
#include <chrono>

namespace morvantile::iam {

inline constexpr const char* session_cookie = "__Host-morvantile_session";
// Marks the browser that asked for a sign-in link, so that opening the link
// in that same browser needs no confirmation.
inline constexpr const char* browser_cookie = "__Host-morvantile_browser";

inline constexpr std::chrono::minutes sign_in_link_lifetime{15};
inline constexpr std::chrono::minutes desktop_code_lifetime{5};
// Sessions end after this long without use.
inline constexpr std::chrono::hours session_lifetime{24 * 30};
inline constexpr std::chrono::hours browser_cookie_lifetime{24 * 400};
// The session cookie lasts as long as browsers keep cookies (400 days); the
// server renews the session itself on use and ends it after a month idle.
inline constexpr std::chrono::hours session_cookie_lifetime{24 * 400};

}  // namespace morvantile::iam
