// The keychain item that holds the session token: one secret per user of the
// operating system, shared by every run of the program. Each call blocks
// (the Secret Service is reached over D-Bus), so callers run it on the
// blocking pool.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace morvantile::platform {

// A failure of the keychain store; its text is shown as "keychain: {text}".
class KeychainError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeychainStore {
 public:
  virtual ~KeychainStore() = default;
  // The stored secret, or nothing when there is no item.
  virtual std::optional<std::string> read() = 0;
  // Creates the item or replaces its secret.
  virtual void write(const std::string& secret) = 0;
  // Removes the item; no item is not a failure.
  virtual void erase() = 0;
};

}  // namespace morvantile::platform
