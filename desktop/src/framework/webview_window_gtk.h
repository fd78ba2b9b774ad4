// A native window with one webview: built from its declaration, with the
// navigation, new-window and close hooks of its owner, the bridge scripts and
// the command channel.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/command_table.h"
#include "window_declaration.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace morvantile::framework {

struct WindowHooks {
  // Whether the webview may go to this address; false cancels the navigation.
  std::function<bool(const std::string& url)> allow_navigation;
  // The page asked for a new window at this address; none is ever created.
  std::function<void(const std::string& url)> new_window;
  // The window manager asked to close the window; the close is cancelled.
  std::function<void()> close_requested;
};

using CommandDispatch =
    std::function<void(std::string_view name, const nlohmann::json& args, CallerWebview& caller, Reply reply)>;

struct WebviewSetup {
  WebKitWebContext* context;
  std::vector<std::string> user_scripts;  // injected at document start, in order
  std::string channel_key;
  CommandDispatch dispatch;
  bool controlled_by_automation = false;
};

class WebviewWindow : public CallerWebview {
 public:
  WebviewWindow(const config::WindowDeclaration& declaration, WindowHooks hooks, WebviewSetup setup);
  ~WebviewWindow() override;
  WebviewWindow(const WebviewWindow&) = delete;
  WebviewWindow& operator=(const WebviewWindow&) = delete;

  const std::string& label() const { return label_; }
  WebKitWebView* webview() const { return webview_; }
  std::string current_address() const;

  void load(const std::string& url);
  void show();
  void unminimize();
  void focus();
  void hide();
  void emit(std::string_view event, const nlohmann::json& payload);
  std::optional<std::string> set_zoom(double factor) override;

  // Internal: signal handlers.
  const WindowHooks& hooks() const { return hooks_; }
  void receive_command(const std::string& message, std::function<void(std::string answer)> answer);

 private:
  std::string label_;
  WindowHooks hooks_;
  WebviewSetup setup_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* webview_ = nullptr;
};

}  // namespace morvantile::framework
