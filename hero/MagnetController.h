// Pulls coins to its object. The `magnet` kind sits on the coin magnet the hero holds and draws
// every visible coin within radiusMagnet; the `sneaker` and `hoverboard` kinds sit on the super
// sneakers and the hoverboard and sweep up the coins the hero passes over in his lane (a coin
// below and just behind him), standing aside while a stronger pull is on. The search runs at
// most every 0.1 s of game time.
#pragma once

#include "engine/Engine.h"
#include "floor/GameEnums.h"

class MagnetController : public engine::Script<MagnetController> {
 public:
  // Each model carrying a magnet sets these from content/data/items.json.
  float radiusMagnet = 0;  // units
  float speedMove = 0;     // units a pulled coin moves per physics step
  float radiusEnd = 0;     // units from the target at which a pulled coin is collected
  TypeMagnet typeMagnet = TypeMagnet::magnet;
  float oldTime = 0;  // game time of the last search, seconds

  // Room for the searches' lists, taken while the scene loads (the magnets are put on in play).
  static void ReserveSearch();
  void FixedUpdate() override;
  void SetupCoins(engine::GameObject* coinSet, engine::GameObject* objectFollow);

 private:
  bool StandsAside() const;
};
