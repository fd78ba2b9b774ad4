// WebKitWebDriver support, compiled into the test build only: the web
// context accepts automation, and a session drives the main window's webview.
#pragma once

#include <functional>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace morvantile::framework {

// Whether this build is driven by WebKitWebDriver: --automation on the
// command line, or the address WebKitWebDriver gives WebKit to connect to.
bool automation_requested(int argc, char** argv);

void enable_automation(WebKitWebContext* context, std::function<WebKitWebView*()> main_webview);

}  // namespace morvantile::framework
