#pragma once
// The blob store the configuration names (`--blobs`).
#include "blobs/blob_store.hpp"
#include "config/config.hpp"
#include "config/secrets.hpp"

#include <memory>

namespace morvantile::blobs {

// Throws std::runtime_error when the object store lacks its credentials.
std::shared_ptr<BlobStore> make_blob_store(const config::Config& config, const config::Secrets& secrets);

}  // namespace morvantile::blobs
