#pragma once
// Starts the real built morvantile-server on a free loopback port, with a
// temporary --data folder and a fresh database of the run's engine; waits
// until it answers; stops it with SIGTERM when destroyed.
//
//   TestServer server;                      // or TestServer server({.args = {"--admin-email", "a@b.c"}});
//   HttpClient client(server.base_url());
//   auto mail = server.latest_mail();       // newest .eml of {data}/outbox/
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_database.hpp"

namespace morvantile::testing {

struct TestServerOptions {
  std::vector<std::string> args;                   // extra flags
  std::map<std::string, std::string> environment;  // extra environment variables
  std::optional<std::filesystem::path> web_root;   // default: an empty folder
  bool start = true;                               // false: call start() yourself
};

class TestServer {
 public:
  explicit TestServer(TestServerOptions options = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Starts the program; throws std::runtime_error with its log when it exits
  // or does not answer within 20 seconds.
  void start();
  // Sends SIGTERM and waits; answers the exit status (-1: killed after a timeout).
  int stop(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void signal(int signal_number);  // sends a signal, without waiting
  bool running() const;
  int pid() const { return pid_; }  // the program's process id while it runs

  std::string base_url() const;  // "http://127.0.0.1:PORT"
  unsigned short port() const { return port_; }
  const std::filesystem::path& data_dir() const { return data_dir_; }
  const std::filesystem::path& work_dir() const { return work_dir_; }
  const std::string& database_url() const { return database_->url(); }
  store::Engine engine() const { return database_->engine(); }
  std::string log() const;  // everything the program wrote so far

  // The .eml files of the outbox, oldest first, and the newest one's text.
  std::vector<std::filesystem::path> outbox() const;
  std::optional<std::string> latest_mail() const;

  // The built program and the source tree, fixed at build time.
  static std::filesystem::path program();
  static std::filesystem::path source_dir();

 private:
  TestServerOptions options_;
  std::filesystem::path work_dir_;
  std::filesystem::path data_dir_;
  std::unique_ptr<TestDatabase> database_;
  unsigned short port_ = 0;
  int pid_ = -1;
};

}  // namespace morvantile::testing
