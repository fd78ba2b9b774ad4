// Incoming morvantile:// links: the current link and the subscribers of the
// internal "new link" event. Links arrive through a second launch whose only
// argument is such a link.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvantile::platform {

class LinkScheme {
 public:
  using Subscriber = std::function<void(const std::string& url)>;

  explicit LinkScheme(std::string_view scheme);

  // Subscribes to the "new link" event.
  void on_new_link(Subscriber subscriber);

  // The arguments of a second launch: when they are exactly the program path
  // and one URL of this scheme, it becomes the current link and the
  // subscribers get it. Returns whether a link was delivered.
  bool deliver_from_arguments(const std::vector<std::string>& argv);

  std::optional<std::string> current_link() const;

 private:
  std::string scheme_;
  mutable std::mutex lock_;
  std::optional<std::string> current_;
  std::vector<Subscriber> subscribers_;
};

}  // namespace morvantile::platform
