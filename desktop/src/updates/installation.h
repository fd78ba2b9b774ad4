// How this copy of the program was installed, which decides the manifest's
// platform entry and how an update is installed. An AppImage is recognised
// by the APPIMAGE variable that its runtime sets; a deb or rpm build names
// its package kind at build time (MORVANTILE_BUNDLE_TYPE).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::updates {

enum class BundleKind { appimage, deb, rpm };

std::string_view bundle_kind_name(BundleKind kind);
std::optional<BundleKind> bundle_kind_from_name(std::string_view name);

struct Installation {
  BundleKind kind;
  std::string appimage_path;  // the AppImage file, for BundleKind::appimage
};

// `appimage_variable` is the APPIMAGE variable (null when unset), `built_kind`
// the build-time package kind (empty when none). Throws UpdateError when
// neither tells how the program was installed.
Installation detect_installation(const char* appimage_variable, std::string_view built_kind);

// "linux" and the processor architecture this program was built for.
inline constexpr std::string_view target_os = "linux";
std::string_view target_arch();

// The manifest keys to try, in order: os-arch-kind, then os-arch.
std::vector<std::string> platform_keys(BundleKind kind);

}  // namespace morvantile::updates
