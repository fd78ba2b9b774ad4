#pragma once
// A Content-Disposition value for a file name of any characters: an ASCII
// fallback without quotes, separators or control characters, and the exact
// name in RFC 5987 form.
#include <string>

namespace morvantile::http {

std::string content_disposition(bool attachment, const std::string& file_name);

}  // namespace morvantile::http
