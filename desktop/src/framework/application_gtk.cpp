#include "framework/application_gtk.h"

#include <gtk/gtk.h>
#include <sys/random.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "framework/automation_gtk.h"
#include "framework/bridge_script.h"
#include "product_configuration.h"

namespace morvantile::framework {

std::string random_token() {
  std::array<unsigned char, 24> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    auto got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) throw FrameworkError("the system random source is not available");
    filled += static_cast<std::size_t>(got);
  }
  gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
  std::string token = encoded;
  g_free(encoded);
  return token;
}

namespace {

// Downloads go to the user's download folder under the suggested name,
// numbered when that name is taken, without asking.
gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer) {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (!folder) folder = g_get_home_dir();
  g_mkdir_with_parents(folder, 0700);
  gchar* base = g_path_get_basename(suggested && *suggested ? suggested : "download");
  std::string name = base;
  g_free(base);
  auto dot = name.rfind('.');
  std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  std::string path = std::string(folder) + "/" + name;
  for (int n = 1; g_file_test(path.c_str(), G_FILE_TEST_EXISTS); ++n) {
    path = std::string(folder) + "/" + stem + " (" + std::to_string(n) + ")" + extension;
  }
  webkit_download_set_destination(download, path.c_str());
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace

Application::Application(int& argc, char**& argv, ApplicationSetup setup)
    : setup_(std::move(setup)), arguments_(argv, argv + argc) {
  if (!gtk_init_check(&argc, &argv)) {
    const char* display = g_getenv("DISPLAY");
    throw FrameworkError(std::string("cannot open display ") + (display ? display : "(DISPLAY is not set)"));
  }
  g_set_prgname(setup_.app_id.c_str());
  g_set_application_name(std::string(config::product_name).c_str());
  gtk_window_set_default_icon_name(setup_.app_id.c_str());

  serving_ = {setup_.assets, setup_.policy_sources, random_token()};
  channel_key_ = random_token();

  // Persistent storage: local storage and IndexedDB survive restarts.
  std::string data = std::string(g_get_user_data_dir()) + "/" + setup_.app_id + "/webview";
  std::string cache = std::string(g_get_user_cache_dir()) + "/" + setup_.app_id + "/webview";
  WebKitWebsiteDataManager* manager = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
      WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(),
      nullptr));
  context_ = webkit_web_context_new_with_website_data_manager(manager);
  g_object_unref(manager);
  register_asset_scheme(context_, serving_);
  g_signal_connect(context_, "download-started", G_CALLBACK(on_download_started), nullptr);
  if (setup_.automation) {
    enable_automation(context_, [this]() -> WebKitWebView* {
      auto* main = window("main");
      return main ? main->webview() : nullptr;
    });
  }
}

Application::~Application() {
  windows_.clear();
  if (context_) g_object_unref(context_);
}

WebviewWindow& Application::create_window(const config::WindowDeclaration& declaration, WindowHooks hooks) {
  std::vector<std::string> scripts{bridge_script(channel_key_)};
  scripts.insert(scripts.end(), setup_.page_scripts.begin(), setup_.page_scripts.end());
  auto window = std::make_unique<WebviewWindow>(
      declaration, std::move(hooks),
      WebviewSetup{context_, std::move(scripts), channel_key_, setup_.dispatch, setup_.automation});
  auto& created = *window;
  windows_[std::string(declaration.label)] = std::move(window);
  created.load(std::string(config::app_scheme) + "://" + std::string(config::app_host) +
               std::string(declaration.start_path));
  created.show();
  created.focus();
  return created;
}

WebviewWindow* Application::window(std::string_view label) const {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

void Application::emit(std::string_view label, std::string_view event, nlohmann::json payload) {
  run_on_main_thread([this, label = std::string(label), event = std::string(event), payload = std::move(payload)] {
    if (auto* target = window(label)) target->emit(event, payload);
  });
}

void Application::emit_all(std::string_view event, nlohmann::json payload) {
  run_on_main_thread([this, event = std::string(event), payload = std::move(payload)] {
    for (auto& [label, target] : windows_) target->emit(event, payload);
  });
}

void Application::exit(int status) {
  run_on_main_thread([this, status] {
    status_ = status;
    gtk_main_quit();
  });
}

void Application::restart(std::string program) {
  run_on_main_thread([this, program = std::move(program)] {
    restart_ = true;
    restart_program_ = program;
    gtk_main_quit();
  });
}

int Application::run(const std::function<void()>& setup) {
  setup();
  gtk_main();
  windows_.clear();
  if (restart_) {
    std::vector<char*> argv;
    for (auto& argument : arguments_) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    execv(restart_program_.c_str(), argv.data());
    std::fprintf(stderr, "couldn't restart: %s\n", g_strerror(errno));
    return 1;
  }
  return status_;
}

}  // namespace morvantile::framework
