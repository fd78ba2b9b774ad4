#include "blobs/content_sniffing.hpp"

namespace morvantile::blobs {

namespace {

bool starts(std::string_view head, std::string_view prefix, std::size_t at = 0) {
  return head.size() >= at + prefix.size() && head.substr(at, prefix.size()) == prefix;
}

// Valid UTF-8 without NUL or other control characters than tab, line breaks
// and form feed; a sequence cut off at the end of the head counts as valid.
bool looks_like_text(std::string_view head) {
  if (head.empty()) return false;
  std::size_t i = 0;
  while (i < head.size()) {
    auto c = static_cast<unsigned char>(head[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return false;
      if (c == 0x7f) return false;
      ++i;
      continue;
    }
    std::size_t length = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    if (length == 0) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= head.size()) return true;
      if ((static_cast<unsigned char>(head[i + k]) & 0xc0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

std::string sniff_content_type(std::string_view head) {
  if (starts(head, "%PDF-")) return "application/pdf";
  if (starts(head, "\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts(head, "\xff\xd8\xff")) return "image/jpeg";
  if (starts(head, "GIF87a") || starts(head, "GIF89a")) return "image/gif";
  if (starts(head, "RIFF") && starts(head, "WEBP", 8)) return "image/webp";
  if (starts(head, "RIFF") && starts(head, "WAVE", 8)) return "audio/wav";
  if (starts(head, "ID3") || (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xff &&
                              (static_cast<unsigned char>(head[1]) & 0xe0) == 0xe0))
    return "audio/mpeg";
  if (starts(head, "OggS")) return "audio/ogg";
  if (starts(head, "fLaC")) return "audio/flac";
  if (starts(head, "\x1a\x45\xdf\xa3")) return "video/webm";
  if (starts(head, "ftyp", 4)) {
    auto brand = head.size() >= 12 ? head.substr(8, 4) : std::string_view();
    if (brand == "M4A " || brand == "M4B ") return "audio/mp4";
    if (brand == "qt  ") return "video/quicktime";
    if (brand == "heic" || brand == "heix" || brand == "mif1") return "image/heic";
    return "video/mp4";
  }
  if (starts(head, "\xef\xbb\xbf") || looks_like_text(head)) {
    // Markup a browser would run stays a download.
    auto trimmed = head.substr(head.find_first_not_of(" \t\r\n\xef\xbb\xbf") == std::string_view::npos
                                   ? head.size()
                                   : head.find_first_not_of(" \t\r\n\xef\xbb\xbf"));
    if (starts(trimmed, "<")) return "application/octet-stream";
    return "text/plain; charset=utf-8";
  }
  return "application/octet-stream";
}

bool is_previewable(std::string_view sniffed_type) { return sniffed_type != "application/octet-stream"; }

}  // namespace morvantile::blobs
