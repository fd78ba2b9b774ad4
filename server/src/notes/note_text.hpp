#pragma once
// Text rules of notes, folders and tags (the shared ones of text/), and the
// key that orders names.
#include "text/unicode_text.hpp"

#include <string>

namespace morvantile::notes {

using text::code_points;
using text::decode_utf8;
using text::encode_utf8;
using text::has_white_space;
using text::is_white_space_character;
using text::is_word_character;
using text::lower_case;
using text::lower_code_point;
using text::trim_white_space;

// Case-insensitive ordering key of a title or folder name.
inline std::string sort_key(const std::string& name) { return lower_case(name); }

}  // namespace morvantile::notes
