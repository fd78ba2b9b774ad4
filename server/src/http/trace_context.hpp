#pragma once
// W3C trace context: the trace id of a `traceparent` header, or a fresh one.
#include <optional>
#include <string>
#include <string_view>

namespace morvantile::http {

// The trace id of a valid `traceparent` (version 00 form), else nothing.
std::optional<std::string> trace_id_from_traceparent(std::string_view header);
std::string fresh_trace_id();  // 32 lowercase hex digits, never all zero

}  // namespace morvantile::http
