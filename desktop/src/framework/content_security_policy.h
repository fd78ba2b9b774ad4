// The Content-Security-Policy header sent with every HTML asset.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace morvantile::framework {

struct PolicySources {
  std::string_view web_origin;            // the web application and its API
  std::string_view storage_host_pattern;  // pre-signed uploads and downloads; empty: none
};

// The policy for one HTML document: its inline-script hashes and the nonce of
// the shell's injected scripts join script-src only; style-src keeps
// 'unsafe-inline' working by never receiving a hash or nonce.
std::string content_security_policy(const PolicySources& sources, std::span<const std::string_view> script_hashes,
                                    std::string_view nonce);

}  // namespace morvantile::framework
