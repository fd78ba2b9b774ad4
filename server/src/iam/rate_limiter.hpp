#pragma once
// Counts requests per key in fixed time windows kept in the store, so every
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

// Records one hit in each limit's current window (in one transaction) and
// answers the seconds until the first exceeded window ends, or nothing when
// every limit still allows the request.
std::optional<std::chrono::seconds> hit_rate_limits(store::Store& store, const std::vector<RateLimit>& limits);

}  // namespace morvantile::iam
