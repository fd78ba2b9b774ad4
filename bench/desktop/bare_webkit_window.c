/* The peer of the desktop program's start-up benchmark: a bare GTK window
 * with one WebKitGTK webview that loads a page from disk, with nothing of the
 * shell around it.
 *
 *   bare_webkit_window PATH-TO-HTML-FILE
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static void quit_when_closed(GtkWidget *window, gpointer unused) {
  (void)window;
  (void)unused;
  gtk_main_quit();
}

int main(int argc, char **argv) {
  if (argc != 2) {
    g_printerr("usage: %s PATH-TO-HTML-FILE\n", argv[0]);
    return 2;
  }
  gtk_init(&argc, &argv);

  g_autoptr(GFile) page = g_file_new_for_commandline_arg(argv[1]);
  g_autofree char *uri = g_file_get_uri(page);

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare WebKitGTK window");
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 840);
  g_signal_connect(window, "destroy", G_CALLBACK(quit_when_closed), NULL);

  GtkWidget *view = webkit_web_view_new();
  WebKitSettings *settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
  /* Let the file page load its neighbouring assets as modules. */
  webkit_settings_set_allow_file_access_from_file_urls(settings, TRUE);
  gtk_container_add(GTK_CONTAINER(window), view);

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
