#include "framework/automation_gtk.h"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "product_configuration.h"

namespace morvantile::framework {

#ifdef MORVANTILE_AUTOMATION

namespace {

WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return (*static_cast<std::function<WebKitWebView*()>*>(data))();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(config::product_name).c_str());
  unsigned major = 0, minor = 0, micro = 0;
  std::sscanf(std::string(config::version).c_str(), "%u.%u.%u", &major, &minor, &micro);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

bool automation_requested(int argc, char** argv) {
  // WebKitWebDriver tells WebKit where to connect through this variable; it
  // passes --automation only when the capability's args name it.
  if (std::getenv("WEBKIT_INSPECTOR_SERVER")) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) return true;
  }
  return false;
}

void enable_automation(WebKitWebContext* context, std::function<WebKitWebView*()> main_webview) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // Lives as long as the context, which lives until the process ends.
  auto* finder = new std::function<WebKitWebView*()>(std::move(main_webview));
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(on_automation_started), finder,
      [](gpointer data, GClosure*) { delete static_cast<std::function<WebKitWebView*()>*>(data); },
      G_CONNECT_DEFAULT);
}

#else

bool automation_requested(int, char**) { return false; }

void enable_automation(WebKitWebContext*, std::function<WebKitWebView*()>) {}

#endif

}  // namespace morvantile::framework
