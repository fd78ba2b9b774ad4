#include "window/main_window_gtk.h"

#include <chrono>

#include "window/navigation_policy.h"
#include "window/open_outside.h"
#include "window_declaration.h"

namespace morvantile::window {

namespace {
constexpr std::string_view main_label = "main";
}

void MainWindow::open() {
  auto declaration = config::find_window_declaration(main_label);
  if (!declaration) throw framework::FrameworkError("window not found");
  framework::WindowHooks hooks{
      .allow_navigation =
          [](const std::string& url) {
            if (decide_navigation(url) == NavigationDecision::allow) return true;
            open_outside(url);
            return false;
          },
      .new_window =
          [this](const std::string& url) {
            auto decision = decide_new_window(url);
            if (decision.navigate_in_page) {
              app_.emit(main_label, "navigate", decision.payload);
            } else {
              open_outside(url);
            }
          },
      .close_requested = [this] { leave(); },
  };
  app_.create_window(*declaration, std::move(hooks));
}

void MainWindow::focus() {
  auto* window = app_.window(main_label);
  if (!window) return;
  window->show();
  window->unminimize();
  window->focus();
}

void MainWindow::leave() {
  if (auto* window = app_.window(main_label)) window->hide();
  app_.emit(main_label, "quitting", nullptr);
  app_.runtime().spawn_after(std::chrono::seconds(1), [this] { app_.exit(0); });
}

}  // namespace morvantile::window
