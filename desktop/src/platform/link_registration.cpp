#include "platform/link_registration.h"

#include <glib.h>

#include <memory>
#include <vector>

namespace morvantile::platform {

namespace {

constexpr const char* entry_group = "Desktop Entry";

struct KeyFileFree {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

std::string take_error(GError* error) {
  std::string text = error ? error->message : "unknown error";
  g_clear_error(&error);
  return text;
}

// One argument of an Exec line: double-quoted with the characters that are
// special inside quotes escaped, and `%` doubled so it is no field code.
std::string quoted_exec_argument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::optional<std::string> run_tool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& argument : argv) args.push_back(const_cast<char*>(argument.c_str()));
  args.push_back(nullptr);
  gchar* standard_error = nullptr;
  gint status = 0;
  GError* error = nullptr;
  bool ran = g_spawn_sync(nullptr, args.data(), nullptr, static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL),
                          nullptr, nullptr, nullptr, &standard_error, &status, &error);
  std::string output = standard_error ? g_strstrip(standard_error) : "";
  g_free(standard_error);
  if (ran && g_spawn_check_wait_status(status, &error)) return std::nullopt;
  std::string text = argv[0] + ": " + take_error(error);
  if (!output.empty()) text += ": " + output;
  return text;
}

}  // namespace

LinkRegistration link_registration_for_this_program(std::string product_name, std::string scheme) {
  std::error_code ignored;
  std::filesystem::path running = std::filesystem::read_symlink("/proc/self/exe", ignored);
  const char* appimage = g_getenv("APPIMAGE");
  std::filesystem::path executable = appimage && *appimage ? std::filesystem::path(appimage) : running;
  return {
      .applications_folder = std::filesystem::path(g_get_user_data_dir()) / "applications",
      .executable = executable,
      .entry_file_name = running.filename().string() + "-handler.desktop",
      .product_name = std::move(product_name),
      .scheme = std::move(scheme),
  };
}

std::optional<std::string> write_link_desktop_entry(const LinkRegistration& registration) {
  std::error_code made;
  std::filesystem::create_directories(registration.applications_folder, made);
  if (made) return "couldn't create " + registration.applications_folder.string() + ": " + made.message();

  std::string path = (registration.applications_folder / registration.entry_file_name).string();
  std::string mime_type = "x-scheme-handler/" + registration.scheme;
  std::unique_ptr<GKeyFile, KeyFileFree> entry(g_key_file_new());
  GError* error = nullptr;
  if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    if (!g_key_file_load_from_file(entry.get(), path.c_str(),
                                   static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS),
                                   &error)) {
      return "couldn't read " + path + ": " + take_error(error);
    }
    gsize count = 0;
    gchar** types = g_key_file_get_string_list(entry.get(), entry_group, "MimeType", &count, nullptr);
    std::vector<const gchar*> list;
    bool present = false;
    for (gsize i = 0; i < count; ++i) {
      present = present || mime_type == types[i];
      list.push_back(types[i]);
    }
    if (!present) {
      list.push_back(mime_type.c_str());
      g_key_file_set_string_list(entry.get(), entry_group, "MimeType", list.data(), list.size());
    }
    g_strfreev(types);
  } else {
    g_key_file_set_string(entry.get(), entry_group, "Type", "Application");
    g_key_file_set_string(entry.get(), entry_group, "Name", registration.product_name.c_str());
    std::string exec = quoted_exec_argument(registration.executable.string()) + " %u";
    g_key_file_set_string(entry.get(), entry_group, "Exec", exec.c_str());
    g_key_file_set_boolean(entry.get(), entry_group, "Terminal", FALSE);
    const gchar* types[] = {mime_type.c_str()};
    g_key_file_set_string_list(entry.get(), entry_group, "MimeType", types, 1);
    g_key_file_set_boolean(entry.get(), entry_group, "NoDisplay", TRUE);
  }
  if (!g_key_file_save_to_file(entry.get(), path.c_str(), &error)) {
    return "couldn't write " + path + ": " + take_error(error);
  }
  return std::nullopt;
}

std::optional<std::string> register_link_scheme(const LinkRegistration& registration) {
  if (auto error = write_link_desktop_entry(registration)) return error;
  if (auto error = run_tool({"xdg-mime", "default", registration.entry_file_name, "x-scheme-handler/" + registration.scheme})) {
    return error;
  }
  return run_tool({"update-desktop-database", registration.applications_folder.string()});
}

}  // namespace morvantile::platform
