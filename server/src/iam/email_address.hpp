#pragma once
// The e-mail rule of sign-in: trimmed, lower-cased, at most 254 characters,
// one `@` between a dot-atom local part and a dotted domain name.
#include <optional>
#include <string>
#include <string_view>

namespace morvantile::iam {

inline constexpr std::size_t max_email_length = 254;

// The address in its stored form, or nothing when it is not a usable address.
std::optional<std::string> normalize_email(std::string_view text);

}  // namespace morvantile::iam
