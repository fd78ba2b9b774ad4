// Registering the link scheme with the XDG desktop environment: a desktop
// entry `{executable}-handler.desktop` in the user's applications folder that
// handles x-scheme-handler/{scheme}, made the default with xdg-mime, and the
// folder's MIME cache refreshed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace morvantile::platform {

struct LinkRegistration {
  std::filesystem::path applications_folder;
  std::filesystem::path executable;  // what the entry starts
  std::string entry_file_name;       // {executable file name}-handler.desktop
  std::string product_name;
  std::string scheme;
};

// For this process: $XDG_DATA_HOME/applications, and the AppImage's path when
// running as one, else the running executable.
LinkRegistration link_registration_for_this_program(std::string product_name, std::string scheme);

// Writes a new entry, or adds the scheme's MIME type to an existing one while
// keeping everything else in it. The error text on failure.
std::optional<std::string> write_link_desktop_entry(const LinkRegistration& registration);

// The entry, then xdg-mime and update-desktop-database. The error text of the
// first step that fails.
std::optional<std::string> register_link_scheme(const LinkRegistration& registration);

}  // namespace morvantile::platform
