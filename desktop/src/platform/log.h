// The shell log: one line per record, "{timestamp}[{target}][{level}] {message}",
// level Info and above, to standard output and to a file that is started
// afresh whenever the next line would take it past its size limit.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace morvantile::platform {

enum class LogLevel { trace, debug, info, warn, error };

inline constexpr std::uintmax_t log_file_limit = 40000;

std::string_view level_name(LogLevel level);

// "2026-12-18T09:43:08.123Z" for the current time, in UTC.
std::string log_timestamp();

std::string format_log_line(std::string_view timestamp, std::string_view target, LogLevel level,
                            std::string_view message);

// $XDG_DATA_HOME/{app id}/logs (XDG_DATA_HOME defaulting to ~/.local/share).
std::filesystem::path log_folder(std::string_view app_id);

class Log {
 public:
  // Writes to `file` (its folder is created) and, when `console` is set, to it too.
  Log(std::filesystem::path file, std::FILE* console, std::uintmax_t limit = log_file_limit);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(std::string_view target, LogLevel level, std::string_view message);

 private:
  void open_file();

  std::mutex lock_;
  std::filesystem::path path_;
  std::FILE* console_;
  std::FILE* file_ = nullptr;
  std::uintmax_t size_ = 0;
  std::uintmax_t limit_;
};

// The process-wide log, once installed; records written before that go to
// standard output only.
void install_log(std::filesystem::path file);
void log(std::string_view target, LogLevel level, std::string_view message);

}  // namespace morvantile::platform
