// The command dispatcher: the page calls a command by its exact name with a
// JSON object of arguments and gets JSON back, or the error's text.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "main/command_error.h"

namespace morvantile {

// The webview a command came from.
class CallerWebview {
 public:
  virtual ~CallerWebview() = default;
  // Applies a page zoom factor; the framework's error text when the webview
  // cannot be reached.
  virtual std::optional<std::string> set_zoom(double factor) = 0;
};

// Called exactly once with the command's answer, on any thread.
using Reply = std::function<void(CommandResult)>;

class CommandTable {
 public:
  using Handler = std::function<void(const nlohmann::json& args, CallerWebview& caller, Reply reply)>;

  void add(std::string name, Handler handler);

  // An unknown name fails with the framework's not-found error.
  void dispatch(std::string_view name, const nlohmann::json& args, CallerWebview& caller, Reply reply) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

// The framework's error for a command argument that is missing or malformed.
CommandError argument_error(std::string_view command, std::string_view argument, std::string_view expected);

}  // namespace morvantile
