#include "platform/single_instance.h"

#include <gio/gio.h>
#include <unistd.h>

#include <climits>
#include <cstdio>

#include "platform/single_instance_names.h"

namespace morvantile::platform {

namespace {

constexpr const char* introspection = R"xml(<node>
  <interface name="org.SingleInstance.DBus">
    <method name="ExecuteCallback">
      <arg name="argv" type="as" direction="in"/>
      <arg name="cwd" type="s" direction="in"/>
    </method>
  </interface>
</node>)xml";

void handle_method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* parameters,
                   GDBusMethodInvocation* invocation, gpointer user_data) {
  if (g_strcmp0(method, "ExecuteCallback") != 0) {
    g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod",
                                               "unknown method");
    return;
  }
  GVariantIter* items = nullptr;
  const gchar* cwd = nullptr;
  g_variant_get(parameters, "(as&s)", &items, &cwd);
  std::vector<std::string> argv;
  const gchar* item = nullptr;
  while (g_variant_iter_next(items, "&s", &item)) argv.emplace_back(item);
  g_variant_iter_free(items);
  std::string directory = cwd ? cwd : "";
  // Answer first: the caller only waits to know that the hand-over arrived.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  static_cast<const SingleInstance*>(user_data)->receive(argv, directory);
}

const GDBusInterfaceVTable vtable{handle_method, nullptr, nullptr, {}};

std::string valid_text(const char* raw) {
  gchar* valid = g_utf8_make_valid(raw, -1);
  std::string text = valid;
  g_free(valid);
  return text;
}

}  // namespace

SingleInstance::~SingleInstance() {
  if (connection_) {
    if (registration_) g_dbus_connection_unregister_object(connection_, registration_);
    g_object_unref(connection_);
  }
}

void SingleInstance::receive(const std::vector<std::string>& argv, const std::string& cwd) const {
  if (callback_) callback_(argv, cwd);
}

SingleInstance::Role SingleInstance::start(const std::string& app_id, int argc, char** argv, Callback callback) {
  callback_ = std::move(callback);
  GError* error = nullptr;
  connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!connection_) {
    g_clear_error(&error);
    return Role::no_bus;
  }
  const auto bus_name = single_instance_bus_name(app_id);
  const auto object_path = single_instance_object_path(bus_name);

  // Serve the object before taking the name, so no caller can arrive early.
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  registration_ = g_dbus_connection_register_object(connection_, object_path.c_str(), node->interfaces[0], &vtable,
                                                    this, nullptr, nullptr);
  g_dbus_node_info_unref(node);

  GVariant* reply = g_dbus_connection_call_sync(
      connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", bus_name.c_str(), 4u /* DBUS_NAME_FLAG_DO_NOT_QUEUE */), G_VARIANT_TYPE("(u)"),
      G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  if (!reply) {
    g_clear_error(&error);
    return Role::no_bus;
  }
  guint32 outcome = 0;
  g_variant_get(reply, "(u)", &outcome);
  g_variant_unref(reply);
  if (outcome == 1 /* primary owner */ || outcome == 4 /* already owner */) return Role::first;

  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE("as"));
  for (int i = 0; i < argc; ++i) g_variant_builder_add(&arguments, "s", valid_text(argv[i]).c_str());
  char directory[PATH_MAX];
  std::string cwd = getcwd(directory, sizeof directory) ? valid_text(directory) : "";
  GVariant* answer = g_dbus_connection_call_sync(
      connection_, bus_name.c_str(), object_path.c_str(), std::string(single_instance_interface).c_str(),
      "ExecuteCallback", g_variant_new("(ass)", &arguments, cwd.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 10000,
      nullptr, &error);
  if (answer) {
    g_variant_unref(answer);
  } else {
    std::fprintf(stderr, "couldn't hand over to the running copy: %s\n", error->message);
    g_clear_error(&error);
  }
  return Role::handed_over;
}

}  // namespace morvantile::platform
