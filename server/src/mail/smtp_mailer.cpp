#include "mail/smtp_mailer.hpp"

#include "iam/secret_token.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace morvantile::mail {

namespace {

struct Upload {
  const std::string* data;
  std::size_t offset = 0;
};

std::size_t read_upload(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto* upload = static_cast<Upload*>(user);
  const std::size_t n = std::min(size * count, upload->data->size() - upload->offset);
  std::memcpy(buffer, upload->data->data() + upload->offset, n);
  upload->offset += n;
  return n;
}

}  // namespace

SmtpMailer::SmtpMailer(config::MailSettings settings) : settings_(std::move(settings)) {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!ready) throw std::runtime_error("libcurl could not be initialised");
  // Credentials may also come from the environment, which, unlike the
  // command line, other users of the machine cannot read.
  if (settings_.username.empty()) {
    if (const char* user = std::getenv("MORVANTILE_SMTP_USER"); user && *user) {
      settings_.username = user;
      if (const char* password = std::getenv("MORVANTILE_SMTP_PASSWORD")) settings_.password = password;
    }
  }
}

void SmtpMailer::send(const MailMessage& original) {
  MailMessage message = original;
  if (message.from.empty()) message.from = settings_.from;
  const auto bytes = to_rfc5322(message, std::chrono::system_clock::now(),
                                iam::random_token(16) + "@" + settings_.host);

  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("could not start an SMTP transfer");
  const std::string url = std::string(settings_.implicit_tls ? "smtps://" : "smtp://") + settings_.host + ":" +
                          std::to_string(settings_.port);
  const std::string from = "<" + address_of(message.from) + ">";
  const std::string to = "<" + address_of(message.to) + ">";
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(
      curl_slist_append(nullptr, to.c_str()), curl_slist_free_all);

  Upload upload{&bytes};
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(h, CURLOPT_READFUNCTION, read_upload);
  curl_easy_setopt(h, CURLOPT_READDATA, &upload);
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  if (!settings_.username.empty()) {
    curl_easy_setopt(h, CURLOPT_USERNAME, settings_.username.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, settings_.password.c_str());
  }
  curl_easy_setopt(h, CURLOPT_USE_SSL, settings_.username.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL);

  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  const CURLcode result = curl_easy_perform(h);
  if (result != CURLE_OK) {
    throw std::runtime_error(std::string("SMTP send to ") + settings_.url() +
                             " failed: " + (*error ? error : curl_easy_strerror(result)));
  }
}

}  // namespace morvantile::mail
