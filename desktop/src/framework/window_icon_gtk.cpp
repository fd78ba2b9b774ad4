#include "framework/window_icon_gtk.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

extern "C" const unsigned char morvantile_window_icon_begin[];
extern "C" const unsigned char morvantile_window_icon_end[];

namespace morvantile::framework {

GdkPixbuf* window_icon() {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return nullptr;
  auto size = static_cast<gsize>(morvantile_window_icon_end - morvantile_window_icon_begin);
  GdkPixbuf* icon = nullptr;
  if (gdk_pixbuf_loader_write(loader, morvantile_window_icon_begin, size, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    icon = gdk_pixbuf_loader_get_pixbuf(loader);
    if (icon) g_object_ref(icon);
  }
  g_object_unref(loader);
  return icon;
}

}  // namespace morvantile::framework
