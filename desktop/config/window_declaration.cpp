#include "window_declaration.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "product_configuration.h"

namespace morvantile::config {

namespace {

constexpr std::array declarations{
    WindowDeclaration{
        .label = "main",
        .title = product_name,
        .start_path = "/",
        .width = 1280,
        .height = 840,
        .min_width = 380,
        .min_height = 480,
        .resizable = true,
        .decorated = true,
    },
};

}  // namespace

std::span<const WindowDeclaration> window_declarations() {
#ifdef MORVANTILE_AUTOMATION
  // Test build only: lets the start-up tests run with no window declared.
  if (const char* hook = std::getenv("MORVANTILE_TEST_NO_WINDOWS"); hook && std::strcmp(hook, "1") == 0) {
    return {};
  }
#endif
  return declarations;
}

std::optional<WindowDeclaration> find_window_declaration(std::string_view label) {
  for (const auto& declaration : window_declarations()) {
    if (declaration.label == label) return declaration;
  }
  return std::nullopt;
}

}  // namespace morvantile::config
