#include "updates/installation.h"

#include "updates/update_error.h"

namespace morvantile::updates {

std::string_view bundle_kind_name(BundleKind kind) {
  switch (kind) {
    case BundleKind::appimage: return "appimage";
    case BundleKind::deb: return "deb";
    case BundleKind::rpm: return "rpm";
  }
  return "";
}

std::optional<BundleKind> bundle_kind_from_name(std::string_view name) {
  for (auto kind : {BundleKind::appimage, BundleKind::deb, BundleKind::rpm}) {
    if (bundle_kind_name(kind) == name) return kind;
  }
  return std::nullopt;
}

Installation detect_installation(const char* appimage_variable, std::string_view built_kind) {
  if (appimage_variable && *appimage_variable) return {BundleKind::appimage, appimage_variable};
  if (built_kind.empty()) {
    throw UpdateError("can't tell how this copy was installed",
                      {"it was not started from an AppImage and was built without a package kind"});
  }
  auto kind = bundle_kind_from_name(built_kind);
  if (!kind || *kind == BundleKind::appimage) {
    throw UpdateError("unknown package kind \"" + std::string(built_kind) + "\" (expected deb or rpm)");
  }
  return {*kind, {}};
}

std::string_view target_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#elif defined(__i386__)
  return "i686";
#elif defined(__arm__)
  return "armv7";
#elif defined(__riscv) && __riscv_xlen == 64
  return "riscv64";
#else
#error "unsupported processor architecture for updates"
#endif
}

std::vector<std::string> platform_keys(BundleKind kind) {
  std::string base = std::string(target_os) + "-" + std::string(target_arch());
  return {base + "-" + std::string(bundle_kind_name(kind)), base};
}

}  // namespace morvantile::updates
