#pragma once
// Counts requests per key over a sliding window, kept in the store so every
// server in front of one PostgreSQL database shares the same counts.
#include "store/store.hpp"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace morvantile::iam {

struct RateLimit {
  std::string bucket;  // e.g. "magic-link:client:127.0.0.1"
  int max_hits;
  std::chrono::seconds window;  // at most one day
};

// When every limit still allows the request, records it under each limit (in
// one transaction) and answers nothing; otherwise answers the seconds until
// the first exceeded limit allows a request again.
std::optional<std::chrono::seconds> hit_rate_limits(store::Store& store, const std::vector<RateLimit>& limits);

}  // namespace morvantile::iam
