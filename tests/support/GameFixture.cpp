#include "GameFixture.h"

#include "content/GameData.h"
#include "core/Modules.h"

namespace testing_support {

GameFixture::GameFixture() {
  world().device().OverrideSystemLanguage(engine::SystemLanguage::English);
  content::InstallGameData();
}

GameFixture::~GameFixture() {
  Modules::ResetToInitial();
}

void GameFixture::RelaunchGame(uint64_t seed) {
  Relaunch(seed);
  world().device().OverrideSystemLanguage(engine::SystemLanguage::English);
  Modules::ResetToInitial();
}

}  // namespace testing_support
