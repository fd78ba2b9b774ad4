#pragma once
// How large notes, folders and tags may grow. Answers beyond these are field
// errors naming the field.
#include <cstddef>

namespace morvantile::notes {

inline constexpr std::size_t max_title_characters = 200;
inline constexpr std::size_t max_body_bytes = 1'000'000;  // UTF-8 bytes of Markdown
inline constexpr std::size_t max_folder_name_characters = 200;
inline constexpr std::size_t max_tag_characters = 50;
inline constexpr std::size_t max_tags_per_note = 100;
inline constexpr std::size_t max_aliases_per_note = 50;
inline constexpr std::size_t max_alias_characters = 200;
// Request bodies of note writes: the largest body, escaped as JSON, and the rest.
inline constexpr std::size_t note_request_limit = 8 * 1024 * 1024;

}  // namespace morvantile::notes
