#pragma once
// Start-up configuration: command-line flags, then `MORVANTILE_*` environment
// variables, then defaults. Flags win over the environment.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/mail_settings.hpp"

namespace morvantile::config {

struct Config {
  std::string listen_host = "127.0.0.1";
  unsigned short listen_port = 8787;
  std::filesystem::path data_dir;
  std::string database;       // "sqlite:PATH" or "postgresql://..."
  std::string public_origin;  // origin used in e-mailed links, no trailing slash
  std::filesystem::path web_root;
  MailSettings mail;
  std::vector<std::string> admin_emails;  // trimmed, lower case
  int threads = 8;                        // workers running handlers
  std::chrono::milliseconds request_timeout{30000};
  int sign_in_links_per_client = 30;         // per 15 minutes, from one client address
  std::vector<std::string> trusted_proxies;  // IP addresses whose X-Forwarded-For names the client
  // File bytes: "local" ({data}/blobs) or "s3" (the object store below,
  // credentials from AWS_ACCESS_KEY_ID, AWS_SECRET_ACCESS_KEY, AWS_SESSION_TOKEN).
  std::string blobs = "local";
  std::string s3_endpoint;
  std::string s3_bucket;
  std::string s3_region = "us-east-1";
  std::uint64_t storage_quota_bytes = 10ull << 30;  // per account, trash included
  std::chrono::hours orphaned_upload_age{24};       // uploads never completed are removed after this

  bool is_admin_email(const std::string& email) const;
};

class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ParseResult {
  std::optional<Config> config;  // absent when --help was asked
  std::string help;              // the usage text
};

using Environment = std::function<std::optional<std::string>(const std::string& name)>;

Environment process_environment();
// `program_dir` is the folder of the running program, for the default web root.
// Throws ConfigError naming the wrong flag or value.
ParseResult parse_config(const std::vector<std::string>& args, const Environment& env,
                         const std::filesystem::path& program_dir);
std::string usage_text();

}  // namespace morvantile::config
