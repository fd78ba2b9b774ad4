#pragma once
// Server log lines to standard error: "2026-12-18T09:43:11.123Z INFO message".
// Never log tokens, cookies or e-mail addresses (sign-in links in the
// outbox-only mail setup are the one intended exception).
#include <string_view>

namespace morvantile::app {

enum class LogLevel { info, warn, error };

void log(LogLevel level, std::string_view message);
inline void log_info(std::string_view message) { log(LogLevel::info, message); }
inline void log_warn(std::string_view message) { log(LogLevel::warn, message); }
inline void log_error(std::string_view message) { log(LogLevel::error, message); }

}  // namespace morvantile::app
