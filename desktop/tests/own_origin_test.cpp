#include "window/navigation_policy.h"
#include "window/own_origin.h"

#include <gtest/gtest.h>

namespace morvantile::window {
namespace {

struct OwnCase {
  const char* url;
  bool own;
};

class IsOwn : public testing::TestWithParam<OwnCase> {};

TEST_P(IsOwn, ComparesSchemeAndHostOnly) { EXPECT_EQ(is_own(GetParam().url), GetParam().own) << GetParam().url; }

INSTANTIATE_TEST_SUITE_P(
    Addresses, IsOwn,
    testing::Values(OwnCase{"morvantile-app://localhost/", true}, OwnCase{"morvantile-app://localhost", true},
                    OwnCase{"morvantile-app://localhost:9000/notes/1?x=1#y", true},
                    OwnCase{"MORVANTILE-APP://LOCALHOST/index.html", true},
                    OwnCase{"https://morvantile-app.localhost/notes", true},
                    OwnCase{"https://morvantile-app.localhost:443/", true},
                    OwnCase{"http://morvantile-app.localhost/", false},
                    OwnCase{"https://evil.morvantile-app.localhost/", false},
                    OwnCase{"https://morvantile-app.localhost.evil.org/", false},
                    OwnCase{"morvantile-app://localhost.evil.org/", false},
                    OwnCase{"morvantile-app://127.0.0.1/", false}, OwnCase{"morvantile://localhost/", false},
                    OwnCase{"http://localhost/", false}, OwnCase{"https://localhost/", false},
                    OwnCase{"http://127.0.0.1:8787/", false}, OwnCase{"file:///index.html", false},
                    OwnCase{"about:blank", false}, OwnCase{"not a url", false}, OwnCase{"", false}));

struct PayloadCase {
  const char* url;
  const char* payload;
};

class NavigatePayload : public testing::TestWithParam<PayloadCase> {};

TEST_P(NavigatePayload, KeepsPathQueryAndFragment) {
  EXPECT_EQ(navigate_payload(GetParam().url).value_or("<none>"), GetParam().payload);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, NavigatePayload,
    testing::Values(PayloadCase{"morvantile-app://localhost/notes/42", "/notes/42"},
                    PayloadCase{"morvantile-app://localhost/notes?tab=links&x=%20y", "/notes?tab=links&x=%20y"},
                    PayloadCase{"morvantile-app://localhost/notes#heading-2", "/notes#heading-2"},
                    PayloadCase{"morvantile-app://localhost/a/b?q=1#f", "/a/b?q=1#f"},
                    PayloadCase{"morvantile-app://localhost", "/"},
                    PayloadCase{"https://morvantile-app.localhost/schedule?day=2026-12-18", "/schedule?day=2026-12-18"},
                    PayloadCase{"morvantile-app://localhost/p?#", "/p"}));

TEST(NavigationPolicy, AllowsOwnAboutAndBlobAndSendsTheRestOutside) {
  EXPECT_EQ(decide_navigation("morvantile-app://localhost/notes"), NavigationDecision::allow);
  EXPECT_EQ(decide_navigation("about:blank"), NavigationDecision::allow);
  EXPECT_EQ(decide_navigation("blob:morvantile-app://localhost/4b1e"), NavigationDecision::allow);
  for (const char* url : {"http://127.0.0.1:8787/", "https://example.org/", "data:text/html,<p>x</p>",
                          "mailto:a@example.org", "file:///etc/passwd"}) {
    EXPECT_EQ(decide_navigation(url), NavigationDecision::open_outside_and_cancel) << url;
  }
}

TEST(NavigationPolicy, NewWindowForOwnAddressNavigatesInPage) {
  auto own = decide_new_window("morvantile-app://localhost/notes/7?x=1#b");
  EXPECT_TRUE(own.navigate_in_page);
  EXPECT_EQ(own.payload, "/notes/7?x=1#b");
  EXPECT_FALSE(decide_new_window("https://example.org/").navigate_in_page);
}

TEST(NavigationPolicy, OnlyHttpHttpsAndMailtoGoToTheBrowser) {
  for (const char* scheme : {"http", "https", "mailto"}) EXPECT_TRUE(is_external_scheme(scheme)) << scheme;
  for (const char* scheme : {"tel", "data", "file", "javascript", "morvantile", ""}) {
    EXPECT_FALSE(is_external_scheme(scheme)) << scheme;
  }
  EXPECT_EQ(scheme_of("HTTPS://Example.org/"), "https");
}

}  // namespace
}  // namespace morvantile::window
