#pragma once
// A real S3-compatible server for tests of the object-storage engine:
// s3rver (npm, installed from tests/stand-ins/s3) on a free loopback port
// with one bucket, in a temporary folder; stopped when destroyed. It accepts
// Signature V4 requests but does not check them, so signing is covered by
// the published AWS vectors instead.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace morvantile::testing {

class S3StandIn {
 public:
  static constexpr const char* bucket = "morvantile-files";
  static constexpr const char* access_key = "S3RVER";
  static constexpr const char* secret_key = "S3RVER";

  S3StandIn();  // throws std::runtime_error when it does not start
  ~S3StandIn();
  S3StandIn(const S3StandIn&) = delete;
  S3StandIn& operator=(const S3StandIn&) = delete;

  std::string endpoint() const;  // "http://127.0.0.1:PORT"
  // Flags and environment for a TestServer that stores its files here.
  std::vector<std::string> server_args() const;
  std::map<std::string, std::string> server_environment() const;
  // Objects stored under the key prefix, from the stand-in's folder.
  std::size_t object_count(const std::string& prefix) const;

 private:
  std::filesystem::path folder_;
  unsigned short port_ = 0;
  int pid_ = -1;
};

}  // namespace morvantile::testing
