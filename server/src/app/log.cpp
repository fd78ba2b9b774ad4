#include "app/log.hpp"

#include "store/timestamp.hpp"

#include <cstdio>
#include <mutex>
#include <string>

namespace morvantile::app {

void log(LogLevel level, std::string_view message) {
  static std::mutex mutex;
  const char* name = level == LogLevel::info ? "INFO" : level == LogLevel::warn ? "WARN" : "ERROR";
  std::string line = store::now_text() + " " + name + " " + std::string(message) + "\n";
  std::lock_guard lock(mutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace morvantile::app
