// The setup step's first part: register the link scheme with the desktop
// environment, then subscribe to incoming links. A registration failure is
// only a warning, since the program works without it.
#pragma once

#include "platform/link_registration.h"
#include "platform/link_scheme.h"

namespace morvantile::auth {

void listen(platform::LinkScheme& links, const platform::LinkRegistration& registration,
            platform::LinkScheme::Subscriber on_link);

}  // namespace morvantile::auth
