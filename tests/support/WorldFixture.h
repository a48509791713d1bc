// The headless world fixture: a fresh world with its own data folder and seed for every test,
// frame stepping at a chosen frame time, pointer and key injection, and the log lines written.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture();
  ~WorldFixture() override;

  engine::World& world() { return *world_; }
  // Ends the world and starts a new one on the same data folder (a relaunch of the game).
  void Relaunch(uint64_t seed = 1);

  void StepFrames(int frames, double frameSeconds = 1.0 / 60.0);
  // Steps whole frames until at least `seconds` of frame time have passed.
  void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

  // Pointer in screen pixels (origin bottom-left). Each call takes effect on the next frame.
  void PointerDown(engine::Vector2 at);
  void PointerMove(engine::Vector2 to);
  void PointerUp();
  // Press, one frame, release, one frame.
  void Tap(engine::Vector2 at);
  // Press at `from`, move to `to` over `frames` frames, release.
  void Swipe(engine::Vector2 from, engine::Vector2 to, int frames = 4);
  void KeyDown(engine::Key key);
  void KeyUp(engine::Key key);
  void TapKey(engine::Key key);

  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  // Log lines of level warning or above since the test began.
  const std::vector<std::string>& problems() const { return problems_; }
  bool LoggedContaining(const std::string& text) const;

 private:
  std::filesystem::path dataFolder_;
  std::unique_ptr<engine::World> world_;
  std::vector<std::string> problems_;
  engine::Vector2 pointer_{};
};

}  // namespace testing_support
