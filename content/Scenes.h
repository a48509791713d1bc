// The game's two scenes: the loading scene (pool building behind a progress bar) and the main
// scene "MainGame", where the whole game runs.
#pragma once

namespace engine {
class World;
}

namespace content {

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kMainScene = "MainGame";

// Installs the settings and texts and registers both scenes; load kLoadingScene to start.
void RegisterScenes(engine::World& world);

void BuildLoadingScene(engine::World& world);
void BuildMainScene(engine::World& world);

}  // namespace content
