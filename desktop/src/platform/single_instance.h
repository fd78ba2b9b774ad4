// One running copy per user session, over the D-Bus session bus. The first
// copy owns "{app id}.SingleInstance" and serves ExecuteCallback(argv, cwd);
// a later copy calls it with its own arguments and exits.
#pragma once

#include <functional>
#include <string>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

namespace morvantile::platform {

class SingleInstance {
 public:
  using Callback = std::function<void(const std::vector<std::string>& argv, const std::string& cwd)>;

  enum class Role {
    first,      // serving; callbacks arrive on the main loop
    handed_over,  // another copy runs and has the arguments: exit with status 0
    no_bus,     // no session bus: run without the rule
  };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Role start(const std::string& app_id, int argc, char** argv, Callback callback);

  // Internal: runs the callback for one incoming call.
  void receive(const std::vector<std::string>& argv, const std::string& cwd) const;

 private:
  GDBusConnection* connection_ = nullptr;
  unsigned registration_ = 0;
  Callback callback_;
};

}  // namespace morvantile::platform
