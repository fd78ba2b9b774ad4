/* Lists the top-level windows of an X display, or asks one of them to close
 * the way a window manager does (a WM_DELETE_WINDOW client message), so the
 * tests can see and close the program's window without running a window
 * manager of their own.
 *
 *   x_windows list         one line per top-level window: id, map state, size, name
 *   x_windows close ID     send the close request to window ID (hex or decimal)
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char *map_state_name(int state) {
  switch (state) {
    case IsViewable: return "viewable";
    case IsUnviewable: return "unviewable";
    default: return "unmapped";
  }
}

static int list_windows(Display *display) {
  Window root = DefaultRootWindow(display), parent, *children = NULL;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 1;
  for (unsigned int i = 0; i < count; i++) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
    XTextProperty name = {0};
    const char *text = "";
    if (XGetWMName(display, children[i], &name) && name.value) text = (const char *)name.value;
    printf("0x%lx %s %dx%d %s\n", (unsigned long)children[i], map_state_name(attributes.map_state), attributes.width,
           attributes.height, text);
    if (name.value) XFree(name.value);
  }
  if (children) XFree(children);
  return 0;
}

static int request_close(Display *display, Window window) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(display, window, False, NoEventMask, &event)) return 1;
  XSync(display, False);
  return 0;
}

int main(int argc, char **argv) {
  Display *display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "x_windows: cannot open display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    return 2;
  }
  int status = 2;
  if (argc == 2 && strcmp(argv[1], "list") == 0) status = list_windows(display);
  else if (argc == 3 && strcmp(argv[1], "close") == 0) status = request_close(display, (Window)strtoul(argv[2], NULL, 0));
  else fprintf(stderr, "usage: x_windows list | x_windows close WINDOW-ID\n");
  XCloseDisplay(display);
  return status;
}
