/*
 * Installs the game data, then ties both scene names to their builder functions.
 */
#include "Scenes.h"

#include "GameData.h"
#include "engine/Engine.h"

namespace content {

void RegisterScenes(engine::World& world) {
  InstallGameData();
  world.RegisterScene(kLoadingScene, BuildLoadingScene);
  world.RegisterScene(kMainScene, BuildMainScene);
}

}  // namespace content
