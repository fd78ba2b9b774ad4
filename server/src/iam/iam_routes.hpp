#pragma once
// The sign-in operations, installed by the iam area.
#include "app/app_context.hpp"
#include "mail/mailer.hpp"

#include <memory>

namespace morvantile::iam {

// `/api/iam/me`, `/magic-link`, `/verify`, `/sign-out`.
void add_sign_in_routes(app::AppContext& app, std::shared_ptr<mail::Mailer> mailer);
// `/api/iam/desktop/codes` and `/token`.
void add_desktop_hand_off_routes(app::AppContext& app);

}  // namespace morvantile::iam
