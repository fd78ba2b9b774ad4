// One update attempt: ask the endpoint for its manifest, decide whether it
// offers a newer release for this platform, download the package and verify
// its signature.
#pragma once

#include <optional>

#include "main/shell_state.h"
#include "updates/updater_configuration.h"

typedef struct _GCancellable GCancellable;

namespace morvantile::updates {

// The verified update, or empty when there is none (204, or not newer).
// Throws UpdateError; the updater's Error records are logged on the way.
std::optional<DownloadedUpdate> check_for_update(const UpdaterConfiguration& configuration,
                                                 GCancellable* cancellable);

}  // namespace morvantile::updates
