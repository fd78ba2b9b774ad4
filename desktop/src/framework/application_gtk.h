// The application: GTK, the web context with the app-private scheme, the
// windows, the async runtime, events to pages, and orderly exit and restart.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "framework/asset_scheme_gtk.h"
#include "framework/async_runtime.h"
#include "framework/webview_window_gtk.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace morvantile::framework {

// A failure of the framework itself; its text is what callers show.
class FrameworkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ApplicationSetup {
  const AssetTable* assets;
  PolicySources policy_sources;
  std::string app_id;
  CommandDispatch dispatch;
  std::vector<std::string> page_scripts;  // run in every page after the bridge
  bool automation = false;                // WebKitWebDriver drives the main window
};

class Application {
 public:
  // Initialises GTK and the web context; throws FrameworkError.
  Application(int& argc, char**& argv, ApplicationSetup setup);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Builds a window from its declaration and loads its start page.
  WebviewWindow& create_window(const config::WindowDeclaration& declaration, WindowHooks hooks);
  WebviewWindow* window(std::string_view label) const;

  // Sends an event to one window's page; a missing window is ignored.
  // Safe from any thread.
  void emit(std::string_view label, std::string_view event, nlohmann::json payload);
  void emit_all(std::string_view event, nlohmann::json payload);

  // Ends the event loop with this status. Safe from any thread.
  void exit(int status);
  // Ends the event loop and starts the same program again with the same
  // arguments: by default the running executable, or `program` when an
  // update has put the new release at a known path.
  void restart(std::string program = "/proc/self/exe");

  // Runs `setup` and then the event loop; the status given to exit().
  // A setup failure (FrameworkError) propagates before any iteration.
  int run(const std::function<void()>& setup);

  AsyncRuntime& runtime() { return runtime_; }

 private:
  ApplicationSetup setup_;
  std::vector<std::string> arguments_;
  AssetServing serving_;
  std::string channel_key_;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<WebviewWindow>, std::less<>> windows_;
  AsyncRuntime runtime_;
  int status_ = 0;
  bool restart_ = false;
  std::string restart_program_;
};

// Random text for keys and nonces, from the operating system's random source.
std::string random_token();

}  // namespace morvantile::framework
