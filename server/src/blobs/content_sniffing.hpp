#pragma once
// The media type of a file judged from its first bytes, never from its name,
// for the kinds a page may show inline: images, PDF, plain text, audio and
// video. Anything else (including SVG and HTML, which can carry scripts) is
// `application/octet-stream` and is only ever offered as a download.
#include <cstddef>
#include <string>
#include <string_view>

namespace morvantile::blobs {

inline constexpr std::size_t sniff_length = 512;  // bytes looked at

std::string sniff_content_type(std::string_view head);
bool is_previewable(std::string_view sniffed_type);

}  // namespace morvantile::blobs
