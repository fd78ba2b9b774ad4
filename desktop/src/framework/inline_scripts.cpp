#include "inline_scripts.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

namespace morvantile::framework {

namespace {

bool starts_with_tag(std::string_view html, std::size_t at, std::string_view tag) {
  if (html.size() - at < tag.size() + 1) return false;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(html[at + i])) != tag[i]) return false;
  }
  char after = html[at + tag.size()];
  return after == '>' || after == '/' || std::isspace(static_cast<unsigned char>(after));
}

// Scans the attributes of a start tag from `at` to its closing '>'; reports
// whether a src attribute is present and returns the offset after the '>'.
std::size_t scan_start_tag(std::string_view html, std::size_t at, bool& has_src) {
  has_src = false;
  std::size_t i = at;
  while (i < html.size()) {
    char c = html[i];
    if (c == '>') return i + 1;
    if (std::isspace(static_cast<unsigned char>(c)) || c == '/') {
      ++i;
      continue;
    }
    std::size_t name_start = i;
    while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '=' &&
           html[i] != '>' && html[i] != '/') {
      ++i;
    }
    std::string name(html.substr(name_start, i - name_start));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (name == "src") has_src = true;
    while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
    if (i < html.size() && html[i] == '=') {
      ++i;
      while (i < html.size() && std::isspace(static_cast<unsigned char>(html[i]))) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        char quote = html[i];
        auto end = html.find(quote, i + 1);
        i = end == std::string_view::npos ? html.size() : end + 1;
      } else {
        while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) && html[i] != '>') ++i;
      }
    }
  }
  return html.size();
}

std::size_t find_end_tag(std::string_view html, std::size_t from) {
  for (auto at = html.find('<', from); at != std::string_view::npos; at = html.find('<', at + 1)) {
    if (at + 1 < html.size() && html[at + 1] == '/' && starts_with_tag(html, at + 2, "script")) return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
  std::vector<std::string_view> scripts;
  std::size_t at = 0;
  while ((at = html.find('<', at)) != std::string_view::npos) {
    if (html.compare(at, 4, "<!--") == 0) {
      auto end = html.find("-->", at + 4);
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    if (!starts_with_tag(html, at + 1, "script")) {
      ++at;
      continue;
    }
    bool has_src = false;
    std::size_t body = scan_start_tag(html, at + 1 + 6, has_src);
    std::size_t end = find_end_tag(html, body);
    if (end == std::string_view::npos) break;
    if (!has_src) scripts.push_back(html.substr(body, end - body));
    at = end + 2;
  }
  return scripts;
}

std::string script_hash(std::string_view script) {
  std::array<std::uint8_t, 32> digest{};
  gsize length = digest.size();
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(script.data()), static_cast<gssize>(script.size()));
  g_checksum_get_digest(checksum, digest.data(), &length);
  g_checksum_free(checksum);
  gchar* encoded = g_base64_encode(digest.data(), length);
  std::string source = std::string("sha256-") + encoded;
  g_free(encoded);
  return source;
}

}  // namespace morvantile::framework
