#include "framework/webview_window_gtk.h"

#include <webkit2/webkit2.h>

#include "capability.h"
#include "framework/async_runtime.h"
#include "framework/bridge_script.h"
#include "framework/window_icon_gtk.h"
#include "window/own_origin.h"

namespace morvantile::framework {

namespace {

WebviewWindow& self(gpointer data) { return *static_cast<WebviewWindow*>(data); }

std::string action_address(WebKitPolicyDecision* decision) {
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  return uri ? uri : "";
}

bool is_attachment(WebKitURIResponse* response) {
  SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
  const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
  return disposition && g_ascii_strncasecmp(disposition, "attachment", 10) == 0;
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                          gpointer data) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      if (self(data).hooks().allow_navigation(action_address(decision))) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      // Passed on to "create", which also sees window.open and answers both.
      webkit_policy_decision_use(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
      auto* response_decision = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      bool main_resource = webkit_response_policy_decision_is_main_frame_main_resource(response_decision);
      bool shown = webkit_response_policy_decision_is_mime_type_supported(response_decision) &&
                   !is_attachment(webkit_response_policy_decision_get_response(response_decision));
      if (main_resource && !shown) {
        webkit_policy_decision_download(decision);
      } else {
        webkit_policy_decision_use(decision);
      }
      return TRUE;
    }
  }
  return FALSE;
}

// Every new-window request (target links and window.open) ends here; no
// second webview is ever created.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  self(data).hooks().new_window(uri ? uri : "");
  return nullptr;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  self(data).hooks().close_requested();
  return TRUE;
}

gboolean on_command(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  std::string message = text ? text : "";
  g_free(text);
  JSCContext* context = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
  webkit_script_message_reply_ref(reply);
  self(data).receive_command(message, [context, reply](std::string answer) {
    // The page's promise settles on the main thread, whichever thread answered.
    run_on_main_thread([context, reply, answer = std::move(answer)] {
      JSCValue* result = jsc_value_new_string(context, answer.c_str());
      webkit_script_message_reply_return_value(reply, result);
      g_object_unref(result);
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    });
  });
  return TRUE;
}

bool may_call_commands(const WebviewWindow& window) {
  bool listed = false;
  for (auto label : config::page_capability.windows) listed = listed || label == window.label();
  return listed && window::is_own(window.current_address());
}

}  // namespace

WebviewWindow::WebviewWindow(const config::WindowDeclaration& declaration, WindowHooks hooks, WebviewSetup setup)
    : label_(declaration.label), hooks_(std::move(hooks)), setup_(std::move(setup)) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  for (const auto& source : setup_.user_scripts) {
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  std::string handler(bridge_message_handler);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(), nullptr);
  g_signal_connect(content, ("script-message-with-reply-received::" + handler).c_str(), G_CALLBACK(on_command), this);

  WebKitSettings* settings = webkit_settings_new();
  // window.open always reaches the new-window hook, which never opens a window.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);

  webview_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", setup_.context, "user-content-manager",
                                          content, "settings", settings, "is-controlled-by-automation",
                                          setup_.controlled_by_automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  g_signal_connect(webview_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(webview_, "create", G_CALLBACK(on_create), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  std::string title(declaration.title);
  gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), declaration.width, declaration.height);
  GdkGeometry limits{};
  limits.min_width = declaration.min_width;
  limits.min_height = declaration.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(GTK_WINDOW(window_), declaration.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window_), declaration.decorated);
  if (GdkPixbuf* icon = window_icon()) {
    gtk_window_set_icon(GTK_WINDOW(window_), icon);
    g_object_unref(icon);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(webview_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
}

WebviewWindow::~WebviewWindow() {
  if (window_) gtk_widget_destroy(window_);
}

std::string WebviewWindow::current_address() const {
  const char* uri = webkit_web_view_get_uri(webview_);
  return uri ? uri : "";
}

void WebviewWindow::load(const std::string& url) { webkit_web_view_load_uri(webview_, url.c_str()); }

void WebviewWindow::show() { gtk_widget_show_all(window_); }

void WebviewWindow::unminimize() { gtk_window_deiconify(GTK_WINDOW(window_)); }

void WebviewWindow::focus() { gtk_window_present(GTK_WINDOW(window_)); }

void WebviewWindow::hide() { gtk_widget_hide(window_); }

void WebviewWindow::emit(std::string_view event, const nlohmann::json& payload) {
  auto script = event_dispatch_script(event, payload);
  webkit_web_view_evaluate_javascript(webview_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::optional<std::string> WebviewWindow::set_zoom(double factor) {
  if (!webview_ || !WEBKIT_IS_WEB_VIEW(webview_)) return "the webview of window " + label_ + " is gone";
  webkit_web_view_set_zoom_level(webview_, factor);
  return std::nullopt;
}

void WebviewWindow::receive_command(const std::string& message, std::function<void(std::string answer)> answer) {
  auto fail = [&](const std::string& text) { answer(nlohmann::json{{"error", text}}.dump()); };
  nlohmann::json request = nlohmann::json::parse(message, nullptr, false);
  if (request.is_discarded() || !request.is_object() || !request.contains("command") ||
      !request["command"].is_string()) {
    fail("malformed command message");
    return;
  }
  auto name = request["command"].get<std::string>();
  if (!may_call_commands(*this) || request.value("key", "") != setup_.channel_key) {
    fail("command " + name + " not allowed from this page");
    return;
  }
  auto args = request.contains("args") ? request["args"] : nlohmann::json::object();
  setup_.dispatch(name, args, *this, [answer = std::move(answer)](CommandResult result) {
    if (auto* error = std::get_if<CommandError>(&result)) {
      answer(nlohmann::json{{"error", error->text()}}.dump());
    } else {
      answer(nlohmann::json{{"ok", std::get<nlohmann::json>(result)}}.dump());
    }
  });
}

}  // namespace morvantile::framework
