/*
 * Reads an operator's address from the settings and opens it only if it passes the check.
 */
#include "OperatorAddress.h"

#include "floor/GameSettings.h"

bool IsOpenableAddress(std::string_view address) {
  return address.starts_with("https://") && engine::Device::IsWebAddress(address);
}

bool OpenOperatorAddress(engine::World& world, std::string_view name) {
  const std::string address = GameSettings::Get(name);
  if (!IsOpenableAddress(address)) {
    engine::Log::Warning("settings: the " + std::string(name) + " address '" + address +
                         "' is not an https address; nothing was opened");
    return false;
  }
  world.device().OpenURL(address);
  return true;
}
