// The embedded web application: a table from asset key ("/index.html",
// "/assets/app-1a2b.js") to Brotli-compressed bytes, plus the CSP hashes of
// each HTML document's inline scripts. The packed form is produced at build
// time and read in place from the program's read-only data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::framework {

struct PackedAsset {
  std::string key;
  std::vector<std::string> script_hashes;  // "sha256-<base64>" of each inline script
  std::uint64_t size = 0;                  // uncompressed size
  std::string compressed;
};

struct AssetEntry {
  std::string_view key;
  std::vector<std::string_view> script_hashes;
  std::uint64_t size = 0;
  std::span<const std::uint8_t> compressed;
};

class AssetTable {
 public:
  // Reads a packed table; throws std::runtime_error describing the damage.
  // The table refers to `packed`, which must outlive it.
  static AssetTable parse(std::span<const std::uint8_t> packed);

  // The packed form of these assets.
  static std::string pack(const std::vector<PackedAsset>& assets);

  // The asset serving a request path: the path without one trailing "/",
  // else with ".html", else with "/index.html", else "/index.html" itself.
  const AssetEntry* resolve(std::string_view request_path) const;

  const AssetEntry* find(std::string_view key) const;

  // The original bytes of an entry; throws std::runtime_error when they do
  // not decompress to the recorded size.
  static std::string decompress(const AssetEntry& entry);

  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<AssetEntry> entries_;  // sorted by key
};

}  // namespace morvantile::framework
