#include "content_security_policy.h"

#include <fmt/format.h>

namespace morvantile::framework {

std::string content_security_policy(const PolicySources& sources, std::span<const std::string_view> script_hashes,
                                    std::string_view nonce) {
  std::string script_src = "'self' 'wasm-unsafe-eval'";
  for (auto hash : script_hashes) script_src += fmt::format(" '{}'", hash);
  if (!nonce.empty()) script_src += fmt::format(" 'nonce-{}'", nonce);

  std::string connect_src = "'self'";
  if (!sources.web_origin.empty()) connect_src += fmt::format(" {}", sources.web_origin);
  if (!sources.storage_host_pattern.empty()) connect_src += fmt::format(" {}", sources.storage_host_pattern);

  return fmt::format(
      "default-src 'self'; script-src {}; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob: https:; "
      "font-src 'self' data:; connect-src {}; worker-src 'self'; object-src 'none'; base-uri 'self'; "
      "form-action 'self'",
      script_src, connect_src);
}

}  // namespace morvantile::framework
