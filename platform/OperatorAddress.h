// Addresses the operator gives in the settings (privacy policy, customer service, more games):
// opened in the player's browser only when they are plain https addresses, so a damaged or
// tampered setting cannot hand the browser a script, a local file or an address that reads as an
// option.
#pragma once

#include <string>
#include <string_view>

#include "engine/Engine.h"

// An https web address (engine::Device::IsWebAddress).
bool IsOpenableAddress(std::string_view address);
// Opens the address of the setting `name` (GameSettings); false, with a warning, when it is not
// openable.
bool OpenOperatorAddress(engine::World& world, std::string_view name);
