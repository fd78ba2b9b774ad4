// The desktop shell's start-up: single instance, log, link scheme, opener,
// state, commands, the application context and the application, then the
// event loop with the setup step that opens the main window.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "framework/application_gtk.h"
#include "framework/automation_gtk.h"
#include "main/application_context.h"
#include "main/shell_commands.h"
#include "main/shell_state.h"
#include "platform/link_scheme.h"
#include "platform/log.h"
#include "platform/opener_command.h"
#include "platform/page_link_hook.h"
#include "platform/single_instance.h"
#include "product_configuration.h"
#include "window/main_window_gtk.h"

using namespace morvantile;

int main(int argc, char** argv) {
  const std::string app_id(config::app_id);

  // A second copy hands its arguments to the running one before anything else.
  platform::LinkScheme links(config::link_scheme);
  std::unique_ptr<window::MainWindow> main_window;
  platform::SingleInstance single_instance;
  auto role = single_instance.start(app_id, argc, argv, [&](const std::vector<std::string>& arguments,
                                                            const std::string&) {
    links.deliver_from_arguments(arguments);
    if (main_window) main_window->focus();
  });
  if (role == platform::SingleInstance::Role::handed_over) return 0;

  platform::install_log(platform::log_folder(app_id) / (std::string(config::product_name) + ".log"));

  ShellState state;
  CommandTable commands = shell_commands(state, [&] {
    if (main_window) main_window->leave();
  });
  platform::add_opener_command(commands);

  std::unique_ptr<ApplicationContext> context;
  try {
    context = std::make_unique<ApplicationContext>(build_application_context());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "couldn't build the application context: %s\n", error.what());
    return 101;
  }

  std::unique_ptr<framework::Application> app;
  try {
    app = std::make_unique<framework::Application>(
        argc, argv,
        framework::ApplicationSetup{
            .assets = &context->assets,
            .policy_sources = context->policy_sources,
            .app_id = app_id,
            .dispatch = [&commands](std::string_view name, const nlohmann::json& args, CallerWebview& caller,
                                    Reply reply) { commands.dispatch(name, args, caller, std::move(reply)); },
            .page_scripts = {platform::page_link_hook_script()},
            .automation = framework::automation_requested(argc, argv),
        });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "the desktop app builds: %s\n", error.what());
    return 101;
  }
  main_window = std::make_unique<window::MainWindow>(*app);

  int status = 0;
  try {
    status = app->run([&] {
      main_window->open();
      platform::log("main", platform::LogLevel::info,
                    std::string(config::product_name) + " " + std::string(config::version) + " started");
    });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 101;
  }
  main_window.reset();
  app.reset();
  return status;
}
