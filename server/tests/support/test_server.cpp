#include "test_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace morvantile::testing {

namespace {

std::filesystem::path make_work_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/morvantile-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder: " + std::string(std::strerror(errno)));
  return buffer.data();
}

std::string read_all(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace

std::filesystem::path TestServer::program() { return MORVANTILE_SERVER_PROGRAM; }
std::filesystem::path TestServer::source_dir() { return std::filesystem::path(MORVANTILE_SOURCE_DIR).lexically_normal(); }

TestServer::TestServer(TestServerOptions options) : options_(std::move(options)), work_dir_(make_work_dir()) {
  data_dir_ = work_dir_ / "data";
  database_ = std::make_unique<TestDatabase>(work_dir_ / "db");
  if (!options_.web_root) {
    options_.web_root = work_dir_ / "web";
    std::filesystem::create_directories(*options_.web_root);
  }
  if (options_.start) start();
}

TestServer::~TestServer() {
  if (running()) stop();
  database_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(work_dir_, ignored);
}

void TestServer::start() {
  if (running()) throw std::logic_error("the test server is already running");
  std::vector<std::string> args = {program().string(), "--listen", "127.0.0.1:0", "--data", data_dir_.string(),
                                   "--database", database_->url(), "--web-root", options_.web_root->string(),
                                   "--threads", "4"};
  args.insert(args.end(), options_.args.begin(), options_.args.end());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    if (name.rfind("MORVANTILE_", 0) == 0 && name != "MORVANTILE_TEST_DATABASE") continue;  // only what the test sets
    if (!options_.environment.count(name)) env.push_back(entry);
  }
  for (const auto& [name, value] : options_.environment) env.push_back(name + "=" + value);

  std::filesystem::path log_file = work_dir_ / "server.log";
  std::ofstream(log_file, std::ios::app) << "";  // the log of every start, appended
  auto log_start = std::filesystem::file_size(log_file);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int fd = ::open(log_file.c_str(), O_WRONLY | O_APPEND);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  pid_ = pid;
  static const std::regex listening("listening on http://127\\.0\\.0\\.1:([0-9]+)");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string text = read_all(log_file).substr(log_start);
    std::smatch match;
    if (std::regex_search(text, match, listening)) {
      port_ = static_cast<unsigned short>(std::stoi(match[1]));
      return;
    }
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("morvantile-server exited at start:\n" + text);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  throw std::runtime_error("morvantile-server did not start within 20 s:\n" + log());
}

int TestServer::stop(std::chrono::milliseconds timeout) {
  if (pid_ < 0) return -1;
  ::kill(pid_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return -1;
}

void TestServer::signal(int signal_number) {
  if (pid_ > 0) ::kill(pid_, signal_number);
}

bool TestServer::running() const { return pid_ > 0; }

std::string TestServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string TestServer::log() const { return read_all(work_dir_ / "server.log"); }

std::vector<std::filesystem::path> TestServer::outbox() const {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir_ / "outbox", error))
    if (entry.path().extension() == ".eml") files.push_back(entry.path());
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    std::error_code e;
    auto ta = std::filesystem::last_write_time(a, e), tb = std::filesystem::last_write_time(b, e);
    return ta != tb ? ta < tb : a < b;
  });
  return files;
}

std::optional<std::string> TestServer::latest_mail() const {
  auto files = outbox();
  if (files.empty()) return std::nullopt;
  return read_all(files.back());
}

}  // namespace morvantile::testing
