#include "auth/hand_off.h"

namespace morvantile::auth {

nlohmann::json to_json(const HandOff& hand_off) {
  return {{"code", hand_off.code}, {"codeVerifier", hand_off.code_verifier}, {"deviceName", hand_off.device_name}};
}

}  // namespace morvantile::auth
