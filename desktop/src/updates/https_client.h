// GET requests to the update service over HTTPS only (libsoup). Redirects
// are followed only to other https addresses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct _GCancellable GCancellable;
typedef struct _SoupSession SoupSession;

namespace morvantile::updates {

struct HttpsResponse {
  unsigned status = 0;
  std::string reason;
  std::vector<std::uint8_t> body;
};

class HttpsClient {
 public:
  // `trusted_ca_file` empty: the system's certificate authorities. Throws UpdateError.
  HttpsClient(const std::string& user_agent, const std::string& trusted_ca_file, GCancellable* cancellable);
  ~HttpsClient();
  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;

  // Blocks until the whole answer is read. Throws UpdateError when the
  // request cannot be made or the address is not https.
  HttpsResponse get(std::string url, const char* accept);

 private:
  SoupSession* session_;
  GCancellable* cancellable_;
};

}  // namespace morvantile::updates
