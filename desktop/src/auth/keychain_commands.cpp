#include "auth/keychain_commands.h"

#include "auth/token_text.h"

namespace morvantile::auth {

namespace {

// One keychain store call on the blocking pool; its failure becomes the
// keychain variant of the command error.
void keychain(const RunBlocking& run_blocking, std::function<nlohmann::json()> call, Reply reply) {
  run_blocking([call = std::move(call), reply = std::move(reply)] {
    try {
      reply(call());
    } catch (const platform::KeychainError& error) {
      reply(CommandError::keychain(error.what()));
    }
  });
}

}  // namespace

void add_keychain_commands(CommandTable& commands, std::shared_ptr<platform::KeychainStore> store,
                           RunBlocking run_blocking) {
  commands.add("session_token", [store, run_blocking](const nlohmann::json&, CallerWebview&, Reply reply) {
    keychain(run_blocking, [store] {
      auto token = store->read();
      return token ? nlohmann::json(*token) : nlohmann::json(nullptr);
    }, std::move(reply));
  });
  commands.add("keep_session_token", [store, run_blocking](const nlohmann::json& args, CallerWebview&, Reply reply) {
    auto token = args.find("token");
    if (token == args.end() || !token->is_string()) {
      reply(argument_error("keep_session_token", "token", "a string"));
      return;
    }
    auto text = token->get<std::string>();
    if (!is_token_text(text)) {
      reply(CommandError::message(std::string(not_a_session_token)));
      return;
    }
    keychain(run_blocking, [store, text = std::move(text)] {
      store->write(text);
      return nlohmann::json(nullptr);
    }, std::move(reply));
  });
  commands.add("forget_session_token", [store, run_blocking](const nlohmann::json&, CallerWebview&, Reply reply) {
    keychain(run_blocking, [store] {
      store->erase();
      return nlohmann::json(nullptr);
    }, std::move(reply));
  });
}

}  // namespace morvantile::auth
