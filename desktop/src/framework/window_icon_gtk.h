// The application icon embedded in the program, for the window.
#pragma once

typedef struct _GdkPixbuf GdkPixbuf;

namespace morvantile::framework {

// A new reference, or null when the embedded image cannot be read.
GdkPixbuf* window_icon();

}  // namespace morvantile::framework
