#include "page_link_hook.h"

#include <nlohmann/json.hpp>

#include "platform/opener.h"

namespace morvantile::platform {

namespace {

constexpr std::string_view hook_template = R"js((() => {
  "use strict";
  const shell = window.__MORVANTILE_SHELL__;
  if (!shell) return;
  const schemes = new Set(["http:", "https:", "mailto:", "tel:"]);
  window.addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.composedPath().find((node) => node instanceof Element && node.localName === "a");
    if (!link || !link.hasAttribute("href")) return;
    const base = document.querySelector("base[target]");
    const target = link.getAttribute("target") || (base ? base.getAttribute("target") : "");
    if (target !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try { url = new URL(link.getAttribute("href"), document.baseURI); } catch { return; }
    if (!schemes.has(url.protocol)) return;
    event.preventDefault();
    shell.invoke(@COMMAND@, { url: url.href }).catch((error) => console.warn(error));
  });
})();
)js";

}  // namespace

std::string page_link_hook_script() {
  std::string script(hook_template);
  auto at = script.find("@COMMAND@");
  script.replace(at, 9, nlohmann::json(std::string(open_url_command)).dump());
  return script;
}

}  // namespace morvantile::platform
