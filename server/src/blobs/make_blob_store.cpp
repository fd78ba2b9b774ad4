#include "blobs/make_blob_store.hpp"

#include "blobs/local_blob_store.hpp"
#include "blobs/s3_blob_store.hpp"

#include <cstdlib>
#include <stdexcept>

namespace morvantile::blobs {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::shared_ptr<BlobStore> make_blob_store(const config::Config& config, const config::Secrets& secrets) {
  if (config.blobs == "s3") {
    S3Settings settings{config.s3_endpoint, config.s3_bucket, config.s3_region,
                        {environment("AWS_ACCESS_KEY_ID"), environment("AWS_SECRET_ACCESS_KEY"),
                         environment("AWS_SESSION_TOKEN")}};
    if (settings.credentials.access_key_id.empty() || settings.credentials.secret_access_key.empty())
      throw std::runtime_error("--blobs s3 needs AWS_ACCESS_KEY_ID and AWS_SECRET_ACCESS_KEY in the environment");
    return std::make_shared<S3BlobStore>(std::move(settings));
  }
  return std::make_shared<LocalBlobStore>(config.data_dir / "blobs", config.public_origin, secrets);
}

}  // namespace morvantile::blobs
