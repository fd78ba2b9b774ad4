#include "text/json_string.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "text/utf8.hpp"

namespace morvantile::text {

void append_json_string(std::string& out, std::string_view text) {
  const std::size_t start = out.size();
  out += '"';
  std::size_t verbatim_from = 0;  // bytes since here are copied as they are
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const auto length = utf8_sequence_length(text, i);
      if (length == 0) {
        // Not UTF-8: the library's own serializer decides (it refuses).
        std::string dumped;
        try {
          dumped = nlohmann::json(std::string(text)).dump();
        } catch (...) {
          out.resize(start);
          throw;
        }
        out.resize(start);
        out += dumped;
        return;
      }
      i += length;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out.append(text, verbatim_from, i - verbatim_from);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
      }
    }
    verbatim_from = ++i;
  }
  out.append(text, verbatim_from, text.size() - verbatim_from);
  out += '"';
}

}  // namespace morvantile::text
