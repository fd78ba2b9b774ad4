#pragma once
// What a streaming handler writes to: each call sends one chunk at once.
#include <string_view>

namespace morvantile::http {

class ChunkWriter {
 public:
  virtual ~ChunkWriter() = default;
  // Sends one chunk. Returns false once the client has gone or the server is
  // stopping; the handler should then return.
  virtual bool write(std::string_view data) = 0;
};

}  // namespace morvantile::http
