#include "platform/link_scheme.h"
#include "platform/single_instance_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvantile::platform {
namespace {

struct NameCase {
  const char* app_id;
  const char* bus_name;
  const char* object_path;
};

class SingleInstanceNames : public testing::TestWithParam<NameCase> {};

TEST_P(SingleInstanceNames, DeriveFromTheIdentifier) {
  auto bus_name = single_instance_bus_name(GetParam().app_id);
  EXPECT_EQ(bus_name, GetParam().bus_name);
  EXPECT_EQ(single_instance_object_path(bus_name), GetParam().object_path);
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, SingleInstanceNames,
    testing::Values(NameCase{"app.morvantile.desktop", "app.morvantile.desktop.SingleInstance",
                             "/app/morvantile/desktop/SingleInstance"},
                    NameCase{"com.my-company.morvantile-beta.desktop",
                             "com.my-company.morvantile-beta.desktop.SingleInstance",
                             "/com/my_company/morvantile_beta/desktop/SingleInstance"},
                    NameCase{"org.a_b.desktop", "org.a_b.desktop.SingleInstance", "/org/a_b/desktop/SingleInstance"}));

TEST(SingleInstanceNames, LeadingSlashIsNotDoubled) {
  EXPECT_EQ(single_instance_object_path(".a.b"), "/a/b");
}

TEST(LinkScheme, DeliversOnlyALoneLinkOfItsScheme) {
  struct Case {
    const char* name;
    std::vector<std::string> argv;
    bool delivered;
  };
  std::vector<Case> cases{
      {"sign-in link", {"morvantile", "morvantile://auth?code=abc&state=xyz"}, true},
      {"upper-case scheme", {"morvantile", "MORVANTILE://open"}, true},
      {"no arguments", {"morvantile"}, false},
      {"three arguments", {"morvantile", "morvantile://auth?code=a&state=b", "extra"}, false},
      {"other scheme", {"morvantile", "https://example.org/"}, false},
      {"app-private scheme", {"morvantile", "morvantile-app://localhost/"}, false},
      {"not a url", {"morvantile", "--flag"}, false},
  };
  for (const auto& c : cases) {
    LinkScheme links("morvantile");
    std::vector<std::string> received;
    links.on_new_link([&](const std::string& url) { received.push_back(url); });
    EXPECT_EQ(links.deliver_from_arguments(c.argv), c.delivered) << c.name;
    if (c.delivered) {
      EXPECT_EQ(received, std::vector<std::string>{c.argv[1]}) << c.name;
      EXPECT_EQ(links.current_link(), c.argv[1]) << c.name;
    } else {
      EXPECT_TRUE(received.empty()) << c.name;
      EXPECT_FALSE(links.current_link().has_value()) << c.name;
    }
  }
}

}  // namespace
}  // namespace morvantile::platform
