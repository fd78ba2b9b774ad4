// The client address behind reverse proxies: only a trusted peer's
// X-Forwarded-For counts, read from its right end past trusted proxies.
#include "http/forwarded_client.hpp"

#include <gtest/gtest.h>

namespace morvantile::http {
namespace {

TEST(ForwardedClient, OnlyTrustedProxiesNameTheClient) {
  const std::vector<std::string> trusted = {"10.0.0.1", "10.0.0.2", "fd00::1"};
  struct Case {
    const char* peer;
    std::optional<std::string> forwarded_for;
    const char* client;
  };
  const std::vector<Case> cases = {
      {"203.0.113.9", std::nullopt, "203.0.113.9"},
      {"203.0.113.9", "198.51.100.1", "203.0.113.9"},  // not a trusted peer: the header is ignored
      {"10.0.0.1", std::nullopt, "10.0.0.1"},
      {"10.0.0.1", "198.51.100.1", "198.51.100.1"},
      {"10.0.0.1", "192.0.2.66, 198.51.100.1", "198.51.100.1"},  // what the client wrote itself comes first
      {"10.0.0.1", "198.51.100.1, 10.0.0.2", "198.51.100.1"},    // through two trusted proxies
      {"::ffff:10.0.0.1", "198.51.100.1", "198.51.100.1"},       // an IPv4 peer on an IPv6 socket
      {"fd00::1", "2001:db8::7", "2001:db8::7"},
      {"10.0.0.1", "198.51.100.1, not-an-address", "10.0.0.1"},  // a broken entry: nothing before it counts
      {"10.0.0.1", "10.0.0.2", "10.0.0.2"},                      // only proxies: the farthest one
      {"10.0.0.1", "", "10.0.0.1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(forwarded_client_address(c.peer, c.forwarded_for, trusted), c.client)
        << c.peer << " / " << c.forwarded_for.value_or("(none)");
}

}  // namespace
}  // namespace morvantile::http
