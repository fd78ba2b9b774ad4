#include "log.h"

#include <fmt/format.h>
#include <glib.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace morvantile::platform {

std::string_view level_name(LogLevel level) {
  switch (level) {
    case LogLevel::trace: return "TRACE";
    case LogLevel::debug: return "DEBUG";
    case LogLevel::info: return "INFO";
    case LogLevel::warn: return "WARN";
    case LogLevel::error: return "ERROR";
  }
  return "INFO";
}

std::string log_timestamp() {
  auto now = std::chrono::system_clock::now();
  auto seconds = std::chrono::system_clock::to_time_t(now);
  auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                     utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

std::string format_log_line(std::string_view timestamp, std::string_view target, LogLevel level,
                            std::string_view message) {
  return fmt::format("{}[{}][{}] {}\n", timestamp, target, level_name(level), message);
}

std::filesystem::path log_folder(std::string_view app_id) {
  return std::filesystem::path(g_get_user_data_dir()) / std::string(app_id) / "logs";
}

Log::Log(std::filesystem::path file, std::FILE* console, std::uintmax_t limit)
    : path_(std::move(file)), console_(console), limit_(limit) {
  std::error_code ignored;
  std::filesystem::create_directories(path_.parent_path(), ignored);
  open_file();
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

void Log::open_file() {
  file_ = std::fopen(path_.c_str(), "ab");
  std::error_code error;
  auto size = std::filesystem::file_size(path_, error);
  size_ = error ? 0 : size;
}

void Log::write(std::string_view target, LogLevel level, std::string_view message) {
  if (level < LogLevel::info) return;
  auto line = format_log_line(log_timestamp(), target, level, message);
  std::lock_guard guard(lock_);
  if (console_) {
    std::fwrite(line.data(), 1, line.size(), console_);
    std::fflush(console_);
  }
  if (size_ + line.size() > limit_) {
    // Start a fresh file rather than keeping an older one beside it.
    if (file_) std::fclose(file_);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    open_file();
  }
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
    size_ += line.size();
  }
}

namespace {
std::unique_ptr<Log>& installed_log() {
  static std::unique_ptr<Log> instance;
  return instance;
}
}  // namespace

void install_log(std::filesystem::path file) { installed_log() = std::make_unique<Log>(std::move(file), stdout); }

void log(std::string_view target, LogLevel level, std::string_view message) {
  if (auto& instance = installed_log()) {
    instance->write(target, level, message);
  } else if (level >= LogLevel::info) {
    auto line = format_log_line(log_timestamp(), target, level, message);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace morvantile::platform
