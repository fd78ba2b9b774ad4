// The keychain commands: `session_token`, `keep_session_token` and
// `forget_session_token`. Each runs one keychain call on the blocking pool and
// answers from there; the token is never logged.
#pragma once

#include <functional>
#include <memory>

#include "main/command_table.h"
#include "platform/keychain_store.h"

namespace morvantile::auth {

using RunBlocking = std::function<void(std::function<void()> task)>;

inline constexpr std::string_view not_a_session_token = "not a session token";

void add_keychain_commands(CommandTable& commands, std::shared_ptr<platform::KeychainStore> store,
                           RunBlocking run_blocking);

}  // namespace morvantile::auth
