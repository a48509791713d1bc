// The world fixture for game code: the content's settings and texts installed, the global game
// state back at its initial values before each test.
#pragma once

#include "WorldFixture.h"

namespace testing_support {

class GameFixture : public WorldFixture {
 protected:
  GameFixture();
  ~GameFixture() override;
  // Ends the world and starts a new one on the same data folder, with the game state back at
  // its initial values: a second launch of the game.
  void RelaunchGame(uint64_t seed = 1);
};

}  // namespace testing_support
