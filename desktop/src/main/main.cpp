// The desktop shell's start-up: single instance, log, link scheme, opener,
// state, commands, the application context and the application, then the
// event loop with the setup step that opens the main window.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "auth/keychain_commands.h"
#include "auth/listen.h"
#include "auth/monotonic_clock.h"
#include "auth/sign_in_command.h"
#include "auth/sign_in_delivery.h"
#include "framework/application_gtk.h"
#include "framework/automation_gtk.h"
#include "main/application_context.h"
#include "main/shell_commands.h"
#include "main/shell_state.h"
#include "platform/link_scheme.h"
#include "platform/link_registration.h"
#include "platform/log.h"
#include "platform/opener.h"
#include "platform/opener_command.h"
#include "platform/page_link_hook.h"
#include "platform/secret_service_keychain.h"
#include "platform/single_instance.h"
#include "product_configuration.h"
#include "updates/start.h"
#include "updates/update_commands.h"
#include "window/main_window_gtk.h"

using namespace morvantile;

// The web origin this program was built for: the product's, or that of a test
// twin built around another site (see morvantile_program in CMakeLists.txt).
constexpr std::string_view program_web_origin = MORVANTILE_PROGRAM_WEB_ORIGIN;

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
  std::unique_ptr<framework::Application> app;
  // Declared after the application, so that it goes first on every way out
  // and never leaves the runtime waiting on a request.
  std::unique_ptr<updates::UpdateTask> update_task;
  auth::add_sign_in_command(commands, state.sign_in, std::string(program_web_origin), auth::system_monotonic_now,
                            platform::launch_default_handler);
  auth::add_keychain_commands(
      commands,
      std::make_shared<platform::SecretServiceKeychain>(app_id, std::string(config::product_name) + " session"),
      [&app](std::function<void()> task) { app->runtime().spawn_blocking(std::move(task)); });
  updates::add_update_commands(
      commands, state.ready, updates::updater_configuration(),
      {.spawn_blocking = [&app](std::function<void()> task) { app->runtime().spawn_blocking(std::move(task)); },
       .restart = [&app](const std::string& program) { app->restart(program); }});

  std::unique_ptr<ApplicationContext> context;
  try {
    context = std::make_unique<ApplicationContext>(build_application_context(program_web_origin));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "couldn't build the application context: %s\n", error.what());
    return 101;
  }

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
      auth::listen(links, platform::link_registration_for_this_program(std::string(config::product_name),
                                                                       std::string(config::link_scheme)),
                   [&](const std::string& url) {
                     auth::deliver_sign_in(state.sign_in, url, auth::system_monotonic_now(),
                                           {.focus = [&] { main_window->focus(); },
                                            .send = [&](const nlohmann::json& hand_off) -> std::optional<std::string> {
                                              if (!app->window("main")) return "window main not found";
                                              app->emit("main", "sign-in", hand_off);
                                              return std::nullopt;
                                            }});
                   });
      update_task = updates::start(app->runtime(), state.ready, [&] { app->emit_all("update-ready", nullptr); });
      main_window->open();
      platform::log("main", platform::LogLevel::info,
                    std::string(config::product_name) + " " + std::string(config::version) + " started");
    });
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 101;
  }
  update_task.reset();
  main_window.reset();
  app.reset();
  return status;
}
