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
  // Starts the game as a launch does: the loading scene, then steps until the main scene has
  // loaded and made its first menu reset. Fails the test when it does not get there.
  void LoadMainScene();
};

}  // namespace testing_support
