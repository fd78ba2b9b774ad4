#include "http/forwarded_client.hpp"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace morvantile::http {

std::optional<std::string> normalized_address(std::string_view text) {
  auto start = text.find_first_not_of(" \t");
  auto end = text.find_last_not_of(" \t");
  if (start == std::string_view::npos) return std::nullopt;
  std::string trimmed(text.substr(start, end - start + 1));
  boost::system::error_code error;
  auto address = boost::asio::ip::make_address(trimmed, error);
  if (error) return std::nullopt;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

std::string forwarded_client_address(const std::string& peer, const std::optional<std::string>& forwarded_for,
                                     const std::vector<std::string>& trusted_proxies) {
  auto trusted = [&](const std::string& address) {
    return std::find(trusted_proxies.begin(), trusted_proxies.end(), address) != trusted_proxies.end();
  };
  std::string client = normalized_address(peer).value_or(peer);
  if (!forwarded_for || !trusted(client)) return client;
  std::string_view hops = *forwarded_for;
  while (!hops.empty()) {
    auto comma = hops.rfind(',');
    std::string_view hop = comma == std::string_view::npos ? hops : hops.substr(comma + 1);
    hops = comma == std::string_view::npos ? std::string_view{} : hops.substr(0, comma);
    auto address = normalized_address(hop);
    if (!address) return client;  // a malformed entry: trust nothing before it
    client = *address;
    if (!trusted(client)) return client;
  }
  return client;
}

}  // namespace morvantile::http
