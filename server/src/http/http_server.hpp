#pragma once
// The HTTP/1.1 listener. Connections and their handlers run on a group of io
// threads, so a handler that waits on the store holds one thread and the
// others serve the remaining connections; streaming answers run on a
// separate worker pool.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http/router.hpp"

namespace morvantile::http {

struct ServerOptions {
  std::string host = "127.0.0.1";
  unsigned short port = 8787;  // 0: any free port
  int io_threads = 8;          // run connections and handlers
  int worker_threads = 8;      // run streaming answers
  // To receive a whole request; also how long an idle keep-alive connection stays.
  std::chrono::milliseconds request_timeout{30000};
  std::chrono::milliseconds shutdown_grace{15000};  // for in-flight work at stop
  std::optional<std::filesystem::path> web_root;    // the built web application
  // Peers whose X-Forwarded-For names the client (normalized IP addresses).
  std::vector<std::string> trusted_proxies;
  // Where bodies of `body_to_file` routes are written; emptied when the
  // server starts (what a crash left there was never answered as stored).
  std::filesystem::path spool_dir = std::filesystem::temp_directory_path() / "morvantile-spool";
};

class HttpServer {
 public:
  HttpServer(const Router& router, ServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds the listener; throws std::runtime_error with a clear message (for
  // example when the port is in use).
  void listen();
  unsigned short port() const;  // the bound port
  // Serves until stop() or SIGTERM/SIGINT, then finishes in-flight requests.
  void run();
  void stop();  // thread-safe

  struct State;  // the Beast side, inside http_server.cpp

 private:
  std::unique_ptr<State> state_;
};

}  // namespace morvantile::http
