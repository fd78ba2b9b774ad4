// The keychain store on the freedesktop Secret Service (libsecret): the item
// whose service is the application identifier and whose user is `session`,
// in the default collection.
#pragma once

#include <string>

#include "platform/keychain_store.h"

namespace morvantile::platform {

class SecretServiceKeychain : public KeychainStore {
 public:
  SecretServiceKeychain(std::string service, std::string label);

  std::optional<std::string> read() override;
  void write(const std::string& secret) override;
  void erase() override;

 private:
  std::string service_;
  std::string label_;
};

}  // namespace morvantile::platform
