#include "content_security_policy.h"

#include <fmt/format.h>

namespace morvantile::framework {

std::string content_security_policy(const PolicySources& sources, std::span<const std::string_view> script_hashes,
                                    std::string_view nonce) {
  std::string script_src = "'self' 'wasm-unsafe-eval'";
  for (auto hash : script_hashes) script_src += fmt::format(" '{}'", hash);
  if (!nonce.empty()) script_src += fmt::format(" 'nonce-{}'", nonce);

  // The API's origin and the object store serve file bytes: uploads and
  // reads (connect), and previews of images, audio, video and PDFs.
  std::string remote;
  if (!sources.web_origin.empty()) remote += fmt::format(" {}", sources.web_origin);
  if (!sources.storage_host_pattern.empty()) remote += fmt::format(" {}", sources.storage_host_pattern);

  return fmt::format(
      "default-src 'self'; script-src {}; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob: https:{}; "
      "media-src 'self' blob:{}; frame-src 'self' blob:{}; font-src 'self' data:; connect-src 'self'{}; "
      "worker-src 'self'; object-src 'none'; base-uri 'self'; form-action 'self'",
      script_src, remote, remote, remote, remote);
}

}  // namespace morvantile::framework
