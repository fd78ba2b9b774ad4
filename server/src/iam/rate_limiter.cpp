#include "iam/rate_limiter.hpp"

#include "store/timestamp.hpp"

namespace morvantile::iam {

namespace {

// Windows that ended longer ago than this are forgotten.
constexpr std::int64_t max_window_seconds = 24 * 3600;

}  // namespace

std::optional<std::chrono::seconds> hit_rate_limits(store::Store& store, const std::vector<RateLimit>& limits) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(store::now().time_since_epoch()).count();
  return store.transaction([&](store::Tx& tx) -> std::optional<std::chrono::seconds> {
    std::optional<std::chrono::seconds> wait;
    for (const auto& limit : limits) {
      const auto length = static_cast<std::int64_t>(limit.window.count());
      const auto window = now - now % length;
      auto row = tx.query_one(
          "INSERT INTO rate_limit_windows (bucket, window_start, hits) VALUES (:bucket, :window, 1) "
          "ON CONFLICT (bucket, window_start) DO UPDATE SET hits = rate_limit_windows.hits + 1 "
          "RETURNING hits",
          {{"bucket", limit.bucket}, {"window", window}});
      if (row && row->integer("hits") > limit.max_hits && !wait) {
        wait = std::chrono::seconds(window + length - now);
      }
    }
    tx.exec("DELETE FROM rate_limit_windows WHERE window_start < :oldest", {{"oldest", now - max_window_seconds}});
    return wait;
  });
}

}  // namespace morvantile::iam
