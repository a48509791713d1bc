#include "GameSetup.h"

#include "TestScene.h"
#include "content/Scenes.h"

namespace app {

void RegisterGameScenes(engine::World& world) {
  content::RegisterScenes(world);
}

std::vector<std::string> SceneNames() {
  return {content::kLoadingScene, content::kMainScene, test_scene::kName};
}

}  // namespace app
