#include "iam/rate_limiter.hpp"

#include <algorithm>

#include "store/timestamp.hpp"
#include "store/uuid.hpp"

namespace morvantile::iam {

namespace {

// Hits older than this are forgotten.
constexpr std::int64_t kept_milliseconds = 24 * 3600 * 1000;

}  // namespace

std::optional<std::chrono::seconds> hit_rate_limits(store::Store& store, const std::vector<RateLimit>& limits) {
  const std::int64_t now = store::now().time_since_epoch().count();
  // Requests that share a bucket take turns from counting to recording, so
  // parallel requests cannot all count the same hits: the upsert locks the
  // bucket's row until commit (SQLite writers take turns anyway). Buckets are
  // locked in one order, so two requests never wait for each other.
  std::vector<std::string> buckets;
  for (const auto& limit : limits) buckets.push_back(limit.bucket);
  std::sort(buckets.begin(), buckets.end());
  return store.transaction([&](store::Tx& tx) -> std::optional<std::chrono::seconds> {
    for (const auto& bucket : buckets)
      tx.exec(
          "INSERT INTO rate_limit_buckets (bucket, touched_at) VALUES (:bucket, :now) "
          "ON CONFLICT (bucket) DO UPDATE SET touched_at = excluded.touched_at",
          {{"bucket", bucket}, {"now", now}});
    for (const auto& limit : limits) {
      const std::int64_t window = std::chrono::duration_cast<std::chrono::milliseconds>(limit.window).count();
      auto row = tx.query_one(
          "SELECT COUNT(*) AS hits, MIN(hit_at) AS oldest FROM rate_limit_hits WHERE bucket = :bucket AND hit_at > "
          ":since",
          {{"bucket", limit.bucket}, {"since", now - window}});
      if (row->integer("hits") >= limit.max_hits) {
        const auto free_in = row->integer("oldest") + window - now;
        return std::chrono::seconds(std::max<std::int64_t>(1, (free_in + 999) / 1000));
      }
    }
    // Refused requests are not counted, so a client that keeps asking is let
    // through again as soon as its oldest counted request is old enough.
    for (const auto& limit : limits) {
      tx.exec("INSERT INTO rate_limit_hits (id, bucket, hit_at) VALUES (:id, :bucket, :now)",
              {{"id", store::new_uuid()}, {"bucket", limit.bucket}, {"now", now}});
    }
    tx.exec("DELETE FROM rate_limit_hits WHERE hit_at < :oldest", {{"oldest", now - kept_milliseconds}});
    tx.exec("DELETE FROM rate_limit_buckets WHERE touched_at < :oldest", {{"oldest", now - kept_milliseconds}});
    return std::nullopt;
  });
}

}  // namespace morvantile::iam
