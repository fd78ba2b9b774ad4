#pragma once
// A plain TCP connection to a test server, for what an HTTP library hides:
// slow or partial requests, keep-alive, and answers read as they stream.
#include <chrono>
#include <string>
#include <string_view>

namespace morvantile::testing {

class RawConnection {
 public:
  explicit RawConnection(unsigned short port);  // 127.0.0.1; throws when refused
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void send(std::string_view data);
  // Reads until `marker` has arrived (answers everything read so far), the
  // peer closes, or the timeout passes.
  std::string read_until(std::string_view marker, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads one whole answer with a Content-Length body.
  std::string read_answer(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // True when the peer closed the connection within the timeout.
  bool closed_by_peer(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  int fd_ = -1;
  std::string pending_;
};

}  // namespace morvantile::testing
