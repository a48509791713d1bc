#include "LookRandom.h"

namespace {
class LookRandomModule : public engine::WorldModule {
 public:
  // A fixed seed: the look repeats from launch to launch, as the track does with its seed.
  engine::Random random{0x5eed100c};
};
}  // namespace

engine::Random& LookRandom(engine::World& world) {
  auto* module = world.GetModule<LookRandomModule>();
  if (!module) module = &world.AddModule<LookRandomModule>();
  return module->random;
}
