#pragma once
// The shape of one telemetry batch from the web application: `version`,
// `sentAt`, `events` (product events) and `telemetry` (error reports and log
// lines). Checked before it is kept so the table holds only readable batches.
#include "http/problem.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace morvantile::beacon {

inline constexpr std::size_t max_batch_bytes = 64 * 1024;
inline constexpr std::size_t max_items_per_list = 20;

// Field errors of the batch (`events[2].occurredAt`, ...); empty when it is sound.
std::vector<http::FieldError> batch_errors(const nlohmann::json& batch);

}  // namespace morvantile::beacon
