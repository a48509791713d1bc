// Registers the game's scenes with a world. The front-end and the headless runner share it.
#pragma once

#include <string>
#include <vector>

#include "content/Scenes.h"

namespace engine {
class World;
}

namespace app {

inline constexpr const char* kFirstScene = content::kLoadingScene;
void RegisterGameScenes(engine::World& world);
// The scenes --scene may name: the game's two and the renderer's test scene.
std::vector<std::string> SceneNames();

}  // namespace app
