#pragma once
// Serves the built web application: files under the web root with their
// content types and `_headers` rules, and index.html for any other path that
// is not a file (the single-page fallback), except under /assets/, where a
// missing file is a 404. Paths with `..` and files reached through symbolic
// links that lead out of the root are refused.
#include "http/header_rules.hpp"
#include "http/request.hpp"
#include "http/response.hpp"

#include <filesystem>
#include <string_view>

namespace morvantile::http {

class StaticSite {
 public:
  explicit StaticSite(std::filesystem::path root);

  // For GET and HEAD of paths outside /api. Throws Problem (404, 400).
  Response serve(const Request& request) const;
  bool has_index() const;
  const std::filesystem::path& root() const { return root_; }

 private:
  Response file_response(const std::filesystem::path& file, const Request& request) const;

  std::filesystem::path root_;      // canonical, when it exists
  HeaderRules rules_;
};

std::string_view content_type_for(const std::filesystem::path& file);

}  // namespace morvantile::http
