/*
 * Adds the game's content and global state to the plain world fixture. Modules outlives a world,
 * so it is reset after each test and on a relaunch.
 */
#include "GameFixture.h"

#include "content/GameData.h"
#include "content/Scenes.h"
#include "floor/Modules.h"

namespace testing_support {

GameFixture::GameFixture() {
  world().device().OverrideSystemLanguage(engine::SystemLanguage::English);
  content::InstallGameData();
}

GameFixture::~GameFixture() {
  Modules::ResetToInitial();
}

void GameFixture::LoadMainScene() {
  content::RegisterScenes(world());
  world().LoadScene(content::kLoadingScene);
  // At most 4000 steps of 0.02 s, which is 80 s of game time.
  for (int i = 0; i < 4000 && world().sceneName() != content::kMainScene; ++i) StepFrames(1, 0.02);
  ASSERT_EQ(world().sceneName(), content::kMainScene);
  StepFrames(2);
}

void GameFixture::RelaunchGame(uint64_t seed) {
  Relaunch(seed);
  // The new world has a new device, so the language is set again.
  world().device().OverrideSystemLanguage(engine::SystemLanguage::English);
  Modules::ResetToInitial();
}

}  // namespace testing_support
