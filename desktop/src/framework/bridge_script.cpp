#include "bridge_script.h"

#include <fmt/format.h>

#include "product_configuration.h"

namespace morvantile::framework {

namespace {

constexpr std::string_view bridge_template = R"js((() => {
  "use strict";
  if (window.top !== window || location.protocol !== @SCHEME@) return;
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers[@HANDLER@];
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const key = @KEY@;
  const listeners = new Map();

  const settle = (text) => {
    const answer = JSON.parse(text);
    if (Object.prototype.hasOwnProperty.call(answer, "error")) throw answer.error;
    return answer.ok;
  };
  const invoke = (command, args) => {
    let message;
    try {
      message = JSON.stringify({ key, command: String(command), args: args === undefined ? {} : args });
    } catch (error) {
      return Promise.reject(String(error));
    }
    return post(message).then(settle, (error) => {
      throw String(error && error.message ? error.message : error);
    });
  };
  const listen = (event, handler) => {
    if (typeof handler !== "function") return Promise.reject("listen needs a handler function");
    const name = String(event);
    let set = listeners.get(name);
    if (!set) listeners.set(name, (set = new Set()));
    const entry = (envelope) => handler(envelope);
    set.add(entry);
    return Promise.resolve(() => { set.delete(entry); });
  };
  const dispatch = (event, payload) => {
    for (const entry of [...(listeners.get(event) || [])]) {
      try { entry({ event, payload }); } catch (error) { console.error(error); }
    }
  };

  const fixed = { enumerable: false, configurable: false, writable: false };
  Object.defineProperty(window, "__MORVANTILE_SHELL__", { ...fixed, value: Object.freeze({ invoke, listen }) });
  Object.defineProperty(window, "__MORVANTILE_SHELL_DISPATCH__", { ...fixed, value: dispatch });
})();
)js";

std::string js_string(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

void fill(std::string& text, std::string_view placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace

std::string bridge_script(std::string_view key) {
  std::string script(bridge_template);
  fill(script, "@SCHEME@", js_string(std::string(config::app_scheme) + ":"));
  fill(script, "@HANDLER@", js_string(bridge_message_handler));
  fill(script, "@KEY@", js_string(key));
  return script;
}

std::string event_dispatch_script(std::string_view event, const nlohmann::json& payload) {
  return fmt::format("window.__MORVANTILE_SHELL_DISPATCH__ && window.__MORVANTILE_SHELL_DISPATCH__({}, {});",
                     js_string(event), payload.dump());
}

}  // namespace morvantile::framework
