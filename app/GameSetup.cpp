/*
 * Hands the world to the content code, which registers the scenes.
 */
#include "GameSetup.h"

#include "content/Scenes.h"

namespace app {

void RegisterGameScenes(engine::World& world) {
  content::RegisterScenes(world);
}

}  // namespace app
