// A world of the whole game on a fresh profile in a scratch folder, for the front-end's tests
// that drive the game in their own process (the bot plays; see AutoPlayer.h). The game state is
// global: one such world at a time.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameSetup.h"
#include "engine/Engine.h"
#include "floor/Modules.h"

namespace testing_support {

struct ScratchWorld {
  ScratchWorld(const char* name, uint64_t seed)
      : folder(std::filesystem::temp_directory_path() /
               (std::string("lanerush-") + name + "-" + std::to_string(::getpid()))) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    Modules::ResetToInitial();
    engine::WorldOptions wo;
    wo.seed = seed;
    wo.dataFolder = folder;
    world = std::make_unique<engine::World>(wo);
    app::RegisterGameScenes(*world);
    world->LoadScene(app::kFirstScene);
  }
  ~ScratchWorld() {
    world.reset();
    Modules::ResetToInitial();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::unique_ptr<engine::World> world;
};

}  // namespace testing_support
