// Registers the game's scenes with a world. The front-end and the headless runner share it.
#pragma once

namespace engine {
class World;
}

namespace app {

inline constexpr const char* kFirstScene = "Loading";
void RegisterGameScenes(engine::World& world);

}  // namespace app
