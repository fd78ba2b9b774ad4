#pragma once
// One byte range of a `Range: bytes=...` header (RFC 9110), for answers that
// media players seek in. Several ranges, or a header in another unit, read as
// no range: the whole body is sent.
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvantile::http {

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;  // inclusive
  bool satisfiable = true;  // false: answer 416 with `bytes */{size}`
};

std::optional<ByteRange> parse_byte_range(std::string_view header, std::uint64_t size);

}  // namespace morvantile::http
