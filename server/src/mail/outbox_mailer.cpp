#include "mail/outbox_mailer.hpp"

#include "iam/secret_token.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace morvantile::mail {

OutboxMailer::OutboxMailer(std::filesystem::path folder, std::string sender)
    : folder_(std::move(folder)), sender_(std::move(sender)) {
  std::filesystem::create_directories(folder_);
}

void OutboxMailer::send(const MailMessage& original) {
  MailMessage message = original;
  if (message.from.empty()) message.from = sender_;
  const auto now = std::chrono::system_clock::now();
  const auto id = iam::random_token(12);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Names sort by time of sending, also for messages of one millisecond.
  static std::atomic<unsigned long> sequence{0};
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%013lld-%06lu", static_cast<long long>(millis), sequence++ % 1000000);
  const auto name = std::string(stamp) + "-" + id + ".eml";
  const auto bytes = to_rfc5322(message, now, id + "@morvantile.outbox");

  const auto final_path = folder_ / name;
  auto temp_path = final_path;
  temp_path += ".part";
  {
    std::ofstream out(temp_path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("could not write the mail outbox file " + temp_path.string());
  }
  std::filesystem::rename(temp_path, final_path);
}

}  // namespace morvantile::mail
