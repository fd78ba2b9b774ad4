// The opener's own page command, used by the page link hook: opens an http,
// https, mailto or tel address with the user's default handler.
#pragma once

#include "main/command_table.h"

namespace morvantile::platform {

void add_opener_command(CommandTable& table);

}  // namespace morvantile::platform
