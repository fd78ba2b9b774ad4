// The window labelled "main" and its operations: open, focus and leave.
#pragma once

#include "framework/application_gtk.h"

namespace morvantile::window {

class MainWindow {
 public:
  explicit MainWindow(framework::Application& app) : app_(app) {}

  // Creates the window from its declaration with the navigation, new-window
  // and download handlers; throws FrameworkError "window not found" when no
  // window "main" is declared.
  void open();

  // Shows, un-minimises and focuses the window, if it exists.
  void focus();

  // Hides the window, tells the page `quitting` and ends the process with
  // status 0 one second later. Nothing cancels it.
  void leave();

 private:
  framework::Application& app_;
};

}  // namespace morvantile::window
