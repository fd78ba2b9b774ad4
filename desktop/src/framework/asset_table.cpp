#include "asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace morvantile::framework {

namespace {

constexpr std::string_view magic = "MVTASSET";
constexpr std::uint32_t format_version = 1;

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}

  std::span<const std::uint8_t> bytes(std::uint64_t count, const char* what) {
    if (count > data_.size() - offset_) {
      throw std::runtime_error(std::string("the asset table is truncated in ") + what);
    }
    auto part = data_.subspan(offset_, count);
    offset_ += count;
    return part;
  }

  std::uint64_t number(std::size_t width, const char* what) {
    auto raw = bytes(width, what);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{raw[i]} << (8 * i);
    return value;
  }

  std::string_view text(const char* what) {
    auto length = number(4, what);
    auto raw = bytes(length, what);
    return {reinterpret_cast<const char*>(raw.data()), raw.size()};
  }

  bool done() const { return offset_ == data_.size(); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t offset_ = 0;
};

void put_number(std::string& out, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void put_text(std::string& out, std::string_view text) {
  put_number(out, text.size(), 4);
  out.append(text);
}

}  // namespace

std::string AssetTable::pack(const std::vector<PackedAsset>& assets) {
  std::string out(magic);
  put_number(out, format_version, 4);
  put_number(out, assets.size(), 4);
  for (const auto& asset : assets) {
    put_text(out, asset.key);
    put_number(out, asset.script_hashes.size(), 4);
    for (const auto& hash : asset.script_hashes) put_text(out, hash);
    put_number(out, asset.size, 8);
    put_number(out, asset.compressed.size(), 8);
    out.append(asset.compressed);
  }
  return out;
}

AssetTable AssetTable::parse(std::span<const std::uint8_t> packed) {
  Reader reader(packed);
  auto head = reader.bytes(magic.size(), "its header");
  if (std::memcmp(head.data(), magic.data(), magic.size()) != 0) {
    throw std::runtime_error("the asset table has no valid header");
  }
  if (auto version = reader.number(4, "its header"); version != format_version) {
    throw std::runtime_error("the asset table has unknown format version " + std::to_string(version));
  }
  auto count = reader.number(4, "its header");
  AssetTable table;
  for (std::uint64_t i = 0; i < count; ++i) {
    AssetEntry entry;
    entry.key = reader.text("an asset key");
    if (entry.key.empty() || entry.key.front() != '/') {
      throw std::runtime_error("the asset table has an invalid key \"" + std::string(entry.key) + "\"");
    }
    auto hashes = reader.number(4, "a script hash list");
    for (std::uint64_t h = 0; h < hashes; ++h) entry.script_hashes.push_back(reader.text("a script hash"));
    entry.size = reader.number(8, "an asset size");
    entry.compressed = reader.bytes(reader.number(8, "an asset size"), "asset data");
    table.entries_.push_back(std::move(entry));
  }
  if (!reader.done()) throw std::runtime_error("the asset table has trailing data");
  std::sort(table.entries_.begin(), table.entries_.end(),
            [](const AssetEntry& a, const AssetEntry& b) { return a.key < b.key; });
  auto duplicate = std::adjacent_find(table.entries_.begin(), table.entries_.end(),
                                      [](const AssetEntry& a, const AssetEntry& b) { return a.key == b.key; });
  if (duplicate != table.entries_.end()) {
    throw std::runtime_error("the asset table holds \"" + std::string(duplicate->key) + "\" twice");
  }
  return table;
}

const AssetEntry* AssetTable::find(std::string_view key) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& entry, std::string_view k) { return entry.key < k; });
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

const AssetEntry* AssetTable::resolve(std::string_view request_path) const {
  std::string path(request_path);
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "/index.html";
  if (path.front() != '/') path.insert(path.begin(), '/');
  for (const auto& candidate : {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    if (const auto* entry = find(candidate)) return entry;
  }
  return nullptr;
}

std::string AssetTable::decompress(const AssetEntry& entry) {
  std::string out(entry.size, '\0');
  std::size_t decoded = entry.size;
  auto result = BrotliDecoderDecompress(entry.compressed.size(), entry.compressed.data(), &decoded,
                                        reinterpret_cast<std::uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size) {
    throw std::runtime_error("the asset " + std::string(entry.key) + " is damaged");
  }
  return out;
}

}  // namespace morvantile::framework
