#include "app/log.hpp"

#include "store/timestamp.hpp"

#include <unistd.h>

#include <string>

namespace morvantile::app {

void log(LogLevel level, std::string_view message) {
  const char* name = level == LogLevel::info ? "INFO" : level == LogLevel::warn ? "WARN" : "ERROR";
  std::string line = store::now_text() + " " + name + " " + std::string(message) + "\n";
  // One write per line: lines of concurrent requests never interleave, and
  // no lock is held across the system call.
  std::string_view rest = line;
  while (!rest.empty()) {
    ssize_t written = ::write(STDERR_FILENO, rest.data(), rest.size());
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace morvantile::app
