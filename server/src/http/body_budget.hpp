#pragma once
// Bounds the request bodies the server reads and handles at once. A large
// request reserves its size before its body is read; when the reservations
// of other requests leave too little, it waits (holding only its header)
// until they finish, so many clients sending large bodies together cannot
// make the server hold many times their size. A request alone always
// proceeds, whatever its size within its route's limit.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace morvantile::http {

class BodyBudget {
 public:
  explicit BodyBudget(std::size_t bytes) : bytes_(bytes) {}

  // Calls `proceed` once `size` bytes are reserved: at once, or later from
  // the release() that makes room (on that caller's thread).
  void reserve(std::size_t size, std::function<void()> proceed);
  void release(std::size_t size);

  std::size_t reserved() const;

 private:
  struct Waiting {
    std::size_t size;
    std::function<void()> proceed;
  };
  bool fits(std::size_t size) const { return reserved_ == 0 || reserved_ + size <= bytes_; }

  const std::size_t bytes_;
  mutable std::mutex mutex_;
  std::size_t reserved_ = 0;
  std::deque<Waiting> waiting_;  // first come, first served
};

}  // namespace morvantile::http
