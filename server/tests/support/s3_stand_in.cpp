#include "support/s3_stand_in.hpp"

#include "support/test_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace morvantile::testing {

namespace {

unsigned short free_port() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

bool answers(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

S3StandIn::S3StandIn() {
  const auto script = TestServer::source_dir() / "tests" / "stand-ins" / "s3" / "node_modules" / "s3rver" / "bin" / "s3rver.js";
  if (!std::filesystem::exists(script))
    throw std::runtime_error("the S3 stand-in is not installed: run make deps (" + script.string() + ")");
  folder_ = std::filesystem::temp_directory_path() / ("morvantile-s3-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(folder_);
  port_ = free_port();
  const auto port = std::to_string(port_);
  const auto directory = folder_.string();
  const auto script_text = script.string();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::setpgid(0, 0);
    std::vector<const char*> argv{"node", script_text.c_str(), "-d", directory.c_str(), "-a", "127.0.0.1", "-p",
                                  port.c_str(), "-s", "--no-vhost-buckets", "--configure-bucket", bucket, nullptr};
    ::execvp("node", const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!answers(port_)) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) throw std::runtime_error("the S3 stand-in exited at start");
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the S3 stand-in did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

S3StandIn::~S3StandIn() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string S3StandIn::endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> S3StandIn::server_args() const {
  return {"--blobs", "s3", "--s3-endpoint", endpoint(), "--s3-bucket", bucket, "--s3-region", "us-east-1"};
}

std::map<std::string, std::string> S3StandIn::server_environment() const {
  return {{"AWS_ACCESS_KEY_ID", access_key}, {"AWS_SECRET_ACCESS_KEY", secret_key}};
}

std::size_t S3StandIn::object_count(const std::string& prefix) const {
  // s3rver keeps each object as `{bucket}/{key}._S3rver_object`.
  std::size_t count = 0;
  const auto root = folder_ / bucket;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const auto relative = std::filesystem::relative(it->path(), root).string();
    if (relative.ends_with("._S3rver_object") && relative.rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

}  // namespace morvantile::testing
