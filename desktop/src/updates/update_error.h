// The updater's error: a message and the chain of causes behind it, shown as
// "message: cause: cause".
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace morvantile::updates {

class UpdateError : public std::runtime_error {
 public:
  explicit UpdateError(std::string message, std::vector<std::string> causes = {})
      : std::runtime_error(join(message, causes)), message_(std::move(message)), causes_(std::move(causes)) {}

  // The same error as the cause of a wider one.
  UpdateError because(const std::string& outer) const {
    std::vector<std::string> chain{message_};
    chain.insert(chain.end(), causes_.begin(), causes_.end());
    return UpdateError(outer, std::move(chain));
  }

  const std::string& message() const { return message_; }
  const std::vector<std::string>& causes() const { return causes_; }

 private:
  static std::string join(const std::string& message, const std::vector<std::string>& causes) {
    std::string text = message;
    for (const auto& cause : causes) text += ": " + cause;
    return text;
  }

  std::string message_;
  std::vector<std::string> causes_;
};

}  // namespace morvantile::updates
