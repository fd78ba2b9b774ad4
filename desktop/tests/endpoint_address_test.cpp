#include "updates/endpoint_address.h"

#include <gtest/gtest.h>

namespace morvantile::updates {
namespace {

TEST(EndpointAddress, FillsPlaceholdersPlainAndPercentEncoded) {
  EndpointValues values{"0.2.7", "linux", "x86_64", "appimage"};
  struct Case {
    const char* endpoint;
    const char* filled;
  } cases[] = {
      {"https://u.example/latest.json", "https://u.example/latest.json"},
      {"https://u.example/{{target}}/{{arch}}/{{current_version}}/latest.json",
       "https://u.example/linux/x86_64/0.2.7/latest.json"},
      {"https://u.example/latest.json?kind={{bundle_type}}&v={{current_version}}",
       "https://u.example/latest.json?kind=appimage&v=0.2.7"},
      {"https://u.example/%7B%7Btarget%7D%7D-%7b%7barch%7d%7d/latest.json", "https://u.example/linux-x86_64/latest.json"},
      {"https://u.example/{{unknown}}/{target}/{{target}/latest.json", "https://u.example/{{unknown}}/{target}/{{target}/latest.json"},
      {"https://u.example/{{{{arch}}}}/latest.json", "https://u.example/{{x86_64}}/latest.json"},
  };
  for (const auto& c : cases) EXPECT_EQ(fill_endpoint(c.endpoint, values), c.filled) << c.endpoint;
}

TEST(EndpointAddress, EscapesFilledValues) {
  EndpointValues values{"1.0.0+build/5", "linux", "x86_64", "a b?"};
  EXPECT_EQ(fill_endpoint("https://u/{{current_version}}/{{bundle_type}}/latest.json", values),
            "https://u/1.0.0%2Bbuild%2F5/a%20b%3F/latest.json");
}

TEST(EndpointAddress, OnlyHttpsAddressesWithAHost) {
  struct Case {
    const char* address;
    bool https;
  } cases[] = {
      {"https://updates.example/latest.json", true},
      {"HTTPS://updates.example/x", true},
      {"https://127.0.0.1:8443/latest.json", true},
      {"http://updates.example/latest.json", false},
      {"file:///tmp/latest.json", false},
      {"https:///latest.json", false},
      {"updates.example/latest.json", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_https_address(c.address), c.https) << c.address;
}

}  // namespace
}  // namespace morvantile::updates
