#include "config/config.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>

#include "http/forwarded_client.hpp"

namespace morvantile::config {

namespace {

struct Flag {
  const char* name;
  const char* environment;
  const char* help;
};

const Flag flags[] = {
    {"listen", "MORVANTILE_LISTEN", "HOST:PORT to listen on (default 127.0.0.1:8787; port 0 picks a free one)"},
    {"data", "MORVANTILE_DATA",
     "data folder (default $XDG_DATA_HOME/morvantile-server, else ~/.local/share/morvantile-server)"},
    {"database", "MORVANTILE_DATABASE", "sqlite:PATH or postgresql://... (default sqlite:{data}/morvantile.db)"},
    {"public-origin", "MORVANTILE_PUBLIC_ORIGIN", "origin used in e-mailed links (default http://{listen})"},
    {"web-root", "MORVANTILE_WEB_ROOT", "built web application to serve at / (default: see README)"},
    {"mail", "MORVANTILE_MAIL",
     "outbox (default: {data}/outbox/) or smtp://USER:PASS@HOST:PORT?from=ADDRESS, smtps://..."},
    {"admin-email", "MORVANTILE_ADMIN_EMAIL", "account e-mail that may administer; repeat or separate with commas"},
    {"threads", "MORVANTILE_THREADS", "worker threads running requests (default: twice the CPUs, 4 to 32)"},
    {"request-timeout", "MORVANTILE_REQUEST_TIMEOUT", "seconds a client has to send a whole request (default 30)"},
    {"trusted-proxy", "MORVANTILE_TRUSTED_PROXY",
     "IP address of a reverse proxy whose X-Forwarded-For names the client; repeat or separate with commas (default "
     "none)"},
    {"sign-in-links-per-client", "MORVANTILE_SIGN_IN_LINKS_PER_CLIENT",
     "sign-in links one client address may ask for in 15 minutes (default 30; raise it for many people behind one "
     "address)"},
    {"blobs", "MORVANTILE_BLOBS", "where file bytes go: local (default: {data}/blobs/) or s3 (the --s3-... store)"},
    {"s3-endpoint", "MORVANTILE_S3_ENDPOINT",
     "S3-compatible store, scheme and host (credentials from AWS_ACCESS_KEY_ID, AWS_SECRET_ACCESS_KEY)"},
    {"s3-bucket", "MORVANTILE_S3_BUCKET", "bucket of the S3-compatible store"},
    {"s3-region", "MORVANTILE_S3_REGION", "region of the S3-compatible store (default us-east-1)"},
    {"storage-quota-mb", "MORVANTILE_STORAGE_QUOTA_MB", "file storage per account in MiB, trash included (default 10240)"},
    {"orphaned-upload-hours", "MORVANTILE_ORPHANED_UPLOAD_HOURS",
     "hours after which an upload never completed is removed (default 24; 0 removes them at the next sweep)"},
};

const Flag* find_flag(std::string_view name) {
  for (const auto& flag : flags)
    if (name == flag.name) return &flag;
  return nullptr;
}

std::string trim_lower(std::string text) {
  auto start = text.find_first_not_of(" \t");
  auto end = text.find_last_not_of(" \t");
  text = start == std::string::npos ? "" : text.substr(start, end - start + 1);
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

int whole_number(const std::string& flag, const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(text) < low || std::stoi(text) > high)
    throw ConfigError("--" + flag + " must be a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not \"" + text + "\"");
  return std::stoi(text);
}

void parse_listen(const std::string& text, Config& config) {
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size())
    throw ConfigError("--listen must be HOST:PORT, for example 127.0.0.1:8787, not \"" + text + "\"");
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty()) host = "0.0.0.0";
  config.listen_host = host;
  config.listen_port = static_cast<unsigned short>(whole_number("listen", text.substr(colon + 1), 0, 65535));
}

std::filesystem::path default_data_dir(const Environment& env) {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/')
    return std::filesystem::path(*xdg) / "morvantile-server";
  if (auto home = env("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".local" / "share" / "morvantile-server";
  throw ConfigError("neither XDG_DATA_HOME nor HOME is set: give --data");
}

std::filesystem::path default_web_root(const std::filesystem::path& program_dir) {
  // In the repository the program is build/bin/morvantile-server; installed,
  // it is {prefix}/bin/morvantile-server with the web app in {prefix}/share.
  std::filesystem::path in_repository = program_dir / ".." / ".." / "web" / "app" / "dist";
  std::filesystem::path installed = program_dir / ".." / "share" / "morvantile-server" / "web";
  std::error_code error;
  if (!std::filesystem::exists(in_repository, error) && std::filesystem::exists(installed, error))
    return installed.lexically_normal();
  return in_repository.lexically_normal();
}

}  // namespace

bool Config::is_admin_email(const std::string& email) const {
  std::string wanted = trim_lower(email);
  return std::find(admin_emails.begin(), admin_emails.end(), wanted) != admin_emails.end();
}

Environment process_environment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  };
}

std::string usage_text() {
  std::string text =
      "Usage: morvantile-server [FLAGS]\n"
      "The Morvantile API service; it also serves the web application at /.\n\n"
      "Each flag may also be set by its environment variable; a flag wins.\n";
  for (const auto& flag : flags) {
    std::string left = std::string("  --") + flag.name + " VALUE";
    left.resize(std::max<std::size_t>(left.size() + 1, 26), ' ');
    text += left + flag.help + "\n" + std::string(26, ' ') + "env " + flag.environment + "\n";
  }
  text += "  --help                  this text\n";
  return text;
}

ParseResult parse_config(const std::vector<std::string>& args, const Environment& env,
                         const std::filesystem::path& program_dir) {
  ParseResult result;
  result.help = usage_text();
  std::multimap<std::string, std::string> given;  // flag name -> values, in order
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return result;
    if (arg.rfind("--", 0) != 0) throw ConfigError("unexpected argument \"" + arg + "\" (see --help)");
    std::string name = arg.substr(2), value;
    bool inline_value = false;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inline_value = true;
    }
    if (!find_flag(name)) throw ConfigError("unknown flag --" + name + " (see --help)");
    if (!inline_value) {
      if (i + 1 >= args.size()) throw ConfigError("--" + name + " needs a value");
      value = args[++i];
    }
    given.emplace(name, value);
  }
  // The last flag wins; lists (admin e-mails, trusted proxies) gather every one.
  auto value_of = [&](const char* name) -> std::optional<std::string> {
    auto [first, last] = given.equal_range(name);
    if (first != last) return std::prev(last)->second;
    return env(find_flag(name)->environment);
  };

  // Every flag of a list, else its environment variable; entries separated by
  // commas, trimmed and lower-cased, empty ones dropped.
  auto list_of = [&](const char* name) {
    std::vector<std::string> texts;
    auto [first, last] = given.equal_range(name);
    for (auto it = first; it != last; ++it) texts.push_back(it->second);
    if (texts.empty())
      if (auto from_env = env(find_flag(name)->environment)) texts.push_back(*from_env);
    std::vector<std::string> entries;
    for (const auto& list : texts) {
      std::size_t start = 0;
      while (start <= list.size()) {
        auto comma = list.find(',', start);
        std::string entry =
            trim_lower(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!entry.empty()) entries.push_back(std::move(entry));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    }
    return entries;
  };

  Config config;
  if (auto listen = value_of("listen")) parse_listen(*listen, config);
  config.data_dir = value_of("data") ? std::filesystem::path(*value_of("data")) : default_data_dir(env);
  if (config.data_dir.empty()) throw ConfigError("--data must name a folder");
  config.data_dir = std::filesystem::absolute(config.data_dir).lexically_normal();
  config.database = value_of("database").value_or("sqlite:" + (config.data_dir / "morvantile.db").string());
  if (config.database.rfind("sqlite:", 0) != 0 && config.database.rfind("postgresql://", 0) != 0 &&
      config.database.rfind("postgres://", 0) != 0)
    throw ConfigError("--database must be sqlite:PATH or a postgresql:// address");
  if (auto origin = value_of("public-origin")) {
    std::string o = *origin;
    while (!o.empty() && o.back() == '/') o.pop_back();
    if (o.rfind("http://", 0) != 0 && o.rfind("https://", 0) != 0)
      throw ConfigError("--public-origin must start with http:// or https://");
    config.public_origin = o;
  }  // else set once the listener is bound: http://{listen}
  config.web_root = value_of("web-root") ? std::filesystem::path(*value_of("web-root")) : default_web_root(program_dir);
  config.web_root = std::filesystem::absolute(config.web_root).lexically_normal();
  try {
    config.mail = MailSettings::parse(value_of("mail").value_or("outbox"));
  } catch (const std::invalid_argument& error) {
    throw ConfigError(error.what());
  }
  for (const auto& email : list_of("admin-email")) {
    if (email.find('@') == std::string::npos)
      throw ConfigError("--admin-email \"" + email + "\" is not an e-mail address");
    config.admin_emails.push_back(email);
  }
  for (const auto& proxy : list_of("trusted-proxy")) {
    auto address = http::normalized_address(proxy);
    if (!address) throw ConfigError("--trusted-proxy \"" + proxy + "\" is not an IP address");
    config.trusted_proxies.push_back(*address);
  }
  unsigned cpus = std::max(1u, std::thread::hardware_concurrency());
  config.threads = value_of("threads") ? whole_number("threads", *value_of("threads"), 1, 256)
                                       : static_cast<int>(std::clamp(cpus * 2, 4u, 32u));
  if (auto timeout = value_of("request-timeout"))
    config.request_timeout = std::chrono::seconds(whole_number("request-timeout", *timeout, 1, 3600));
  if (auto links = value_of("sign-in-links-per-client"))
    config.sign_in_links_per_client = whole_number("sign-in-links-per-client", *links, 1, 100000);
  if (auto blobs = value_of("blobs")) config.blobs = trim_lower(*blobs);
  if (config.blobs != "local" && config.blobs != "s3") throw ConfigError("--blobs must be local or s3");
  if (auto endpoint = value_of("s3-endpoint")) config.s3_endpoint = *endpoint;
  if (auto bucket = value_of("s3-bucket")) config.s3_bucket = *bucket;
  if (auto region = value_of("s3-region")) config.s3_region = *region;
  if (config.blobs == "s3") {
    if (config.s3_endpoint.rfind("http://", 0) != 0 && config.s3_endpoint.rfind("https://", 0) != 0)
      throw ConfigError("--blobs s3 needs --s3-endpoint, starting with http:// or https://");
    if (config.s3_bucket.empty() || config.s3_bucket.find_first_of("/?#% ") != std::string::npos)
      throw ConfigError("--blobs s3 needs --s3-bucket, a bucket name");
  }
  if (auto quota = value_of("storage-quota-mb"))
    config.storage_quota_bytes = static_cast<std::uint64_t>(whole_number("storage-quota-mb", *quota, 1, 999999)) << 20;
  if (auto hours = value_of("orphaned-upload-hours"))
    config.orphaned_upload_age = std::chrono::hours(whole_number("orphaned-upload-hours", *hours, 0, 8760));
  result.config = std::move(config);
  return result;
}

}  // namespace morvantile::config
