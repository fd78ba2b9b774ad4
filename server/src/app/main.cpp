// morvantile-server: reads its configuration, opens the store, applies the
// migrations of every feature area, installs their routes and serves HTTP
// until SIGTERM or SIGINT.
#include <malloc.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/app_context.hpp"
#include "app/feature_registry.hpp"
#include "app/log.hpp"
#include "config/config.hpp"
#include "config/secrets.hpp"
#include "http/http_server.hpp"
#include "store/store.hpp"
#include "store/store_error.hpp"

using namespace morvantile;

namespace {

std::filesystem::path program_dir() {
  std::error_code error;
  auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

// The database address without its password, for the log.
std::string safe_database_text(const std::string& url) {
  auto scheme = url.find("://");
  auto at = url.rfind('@');
  if (scheme == std::string::npos || at == std::string::npos || at < scheme) return url;
  auto colon = url.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return url;
  return url.substr(0, colon + 1) + "***" + url.substr(at);
}

int serve(config::Config config) {
  std::error_code error;
  // A folder made here is private; one that exists keeps its permissions.
  if (std::filesystem::create_directories(config.data_dir, error)) ::chmod(config.data_dir.c_str(), 0700);
  if (error)
    throw std::runtime_error("cannot create the data folder " + config.data_dir.string() + ": " + error.message());
  auto secrets = config::Secrets::load_or_create(config.data_dir);

  http::Router router;
  http::ServerOptions options;
  options.host = config.listen_host;
  options.port = config.listen_port;
  options.io_threads = config.threads;
  options.worker_threads = config.threads;
  options.request_timeout = config.request_timeout;
  options.web_root = config.web_root;
  options.trusted_proxies = config.trusted_proxies;
  options.spool_dir = config.data_dir / "spool";
  http::HttpServer server(router, options);
  server.listen();
  if (config.public_origin.empty()) {
    std::string host =
        config.listen_host.find(':') != std::string::npos ? "[" + config.listen_host + "]" : config.listen_host;
    config.public_origin = "http://" + host + ":" + std::to_string(server.port());
  }

  auto store = store::Store::open(config.database, config.threads);
  store->migrate(app::FeatureRegistry::all_migrations());

  app::AppContext context(config, *store, secrets, router);
  for (const auto& feature : app::FeatureRegistry::all())
    if (feature.install) feature.install(context);

  std::error_code exists_error;
  if (!std::filesystem::is_regular_file(config.web_root / "index.html", exists_error))
    app::log_warn("no web application at " + config.web_root.string() + " (build it, or give --web-root)");
  app::log_info("database " + safe_database_text(config.database) + ", mail " + config.mail.url() + ", data " +
                config.data_dir.string());
  app::log_info("morvantile-server listening on http://" + config.listen_host + ":" + std::to_string(server.port()));
  server.run();
  context.run_stop_tasks();
  app::log_info("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) {
    std::fprintf(stderr, "morvantile-server: libsodium could not start\n");
    return 1;
  }
  std::signal(SIGPIPE, SIG_IGN);  // a client gone mid-answer is an error code, not the end
  // Large request bodies and their parsed copies get their own mappings,
  // returned to the system when freed. Left to adapt, the allocator keeps
  // them in per-thread heaps, so a burst of large requests on many threads
  // stays resident long after it is over.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    auto parsed = config::parse_config(args, config::process_environment(), program_dir());
    if (!parsed.config) {
      std::cout << parsed.help;
      return 0;
    }
    return serve(std::move(*parsed.config));
  } catch (const config::ConfigError& error) {
    std::fprintf(stderr, "morvantile-server: %s\n", error.what());
    return 2;
  } catch (const store::StoreError& error) {
    std::fprintf(stderr, "morvantile-server: database: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "morvantile-server: %s\n", error.what());
    return 1;
  }
}
