#include "GameSetup.h"

#include "engine/Engine.h"

namespace app {

namespace {
// Until the game's own scenes exist, the first scene is a small stand-in: a few objects that
// move each frame, enough to exercise the frame loop end to end.
class Spinner : public engine::Script<Spinner> {
 public:
  void Update() override { transform().Rotate({0, 90.0f * world().time().deltaTime(), 0}); }
};
}  // namespace

void RegisterGameScenes(engine::World& world) {
  world.RegisterScene(kFirstScene, [](engine::World& w) {
    for (int i = 0; i < 8; ++i) {
      engine::GameObject* o = w.CreateObject("Spinner" + std::to_string(i));
      o->transform().SetPosition({static_cast<float>(i - 4) * 2.0f, 0, 10});
      o->AddComponent<Spinner>();
    }
  });
}

}  // namespace app
