// Registers the game's scenes with a world. The front-end and the headless runner share it.
#pragma once

#include "content/Scenes.h"

namespace engine {
class World;
}

namespace app {

inline constexpr const char* kFirstScene = content::kLoadingScene;
void RegisterGameScenes(engine::World& world);

}  // namespace app
