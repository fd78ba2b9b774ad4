#pragma once
// Presigned addresses for an S3-compatible store (AWS Signature Version 4,
// query-string form): whoever holds the address may send exactly that
// method to exactly that object, with the signed headers, until it expires.
#include <chrono>
#include <map>
#include <string>

namespace morvantile::blobs {

struct S3Credentials {
  std::string access_key_id;
  std::string secret_access_key;
  std::string session_token;  // empty unless temporary credentials
};

struct PresignRequest {
  std::string method;                          // "PUT", "GET", ...
  std::string path;                            // "/bucket/key", not yet encoded
  std::map<std::string, std::string> query;    // extra parameters (signed)
  std::map<std::string, std::string> headers;  // lower-case names the sender must send (signed); host is added
  std::chrono::seconds lifetime{900};
};

class SigV4Presigner {
 public:
  // `endpoint`: scheme and authority, e.g. "http://127.0.0.1:9000" (no path).
  SigV4Presigner(std::string endpoint, std::string region, S3Credentials credentials);

  std::string presign(const PresignRequest& request, std::chrono::system_clock::time_point now) const;

  const std::string& endpoint() const { return endpoint_; }
  const std::string& host() const { return host_; }

 private:
  std::string endpoint_;
  std::string host_;  // authority as sent in the Host header
  std::string region_;
  S3Credentials credentials_;
};

// RFC 3986 encoding as Signature V4 wants it; '/' kept when `keep_slash`.
std::string sigv4_encode(const std::string& text, bool keep_slash);

}  // namespace morvantile::blobs
