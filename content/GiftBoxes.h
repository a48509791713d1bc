// The main page's offer boxes: rate, share and invite, and the free-key and free-hoverboard
// boxes.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

namespace content {

struct GiftBoxes {
  engine::GameObject* rate = nullptr;      // MessageRate
  engine::GameObject* shareFB = nullptr;   // MessageShareFB
  engine::GameObject* inviteFB = nullptr;  // MessageInviteFB
  engine::GameObject* getKeys = nullptr;   // CooldownKey
  engine::GameObject* getSkis = nullptr;   // CooldownSkis
};

// `keysLabel` and `skisLabel`: the menu's labels of the owned keys and hoverboards.
GiftBoxes BuildGiftBoxes(engine::GameObject& canvas, const TextRef& keysLabel,
                         const TextRef& skisLabel);

}  // namespace content
