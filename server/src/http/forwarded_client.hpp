#pragma once
// The client address of a request that may have come through reverse
// proxies. Only proxies the server was told to trust may name the client:
// from a trusted peer, `X-Forwarded-For` is read from its right end (each
// proxy appends the address it saw) and the first address that is not a
// trusted proxy is the client. From any other peer the header is ignored,
// so a client cannot choose its own address.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::http {

std::string forwarded_client_address(const std::string& peer, const std::optional<std::string>& forwarded_for,
                                     const std::vector<std::string>& trusted_proxies);

// "10.0.0.7" and "::ffff:10.0.0.7" compare equal; answers the address in
// its usual text, or nothing when the text is not an IP address.
std::optional<std::string> normalized_address(std::string_view text);

}  // namespace morvantile::http
