/*
 * Probes straight down from a point each frame and moves one disc to the hit. The disc is made on
 * the first hit, then switched off and on rather than rebuilt, until RemoveShadow destroys it.
 */
#include "ShadowFixed.h"

#include "SetIfChanged.h"

namespace {
bool Shown(const ObjectRef& page) {
  return page && page->activeInHierarchy();
}
}  // namespace

void ShadowFixed::Update() {
  const bool highScore = Shown(Modules::containHighScore);
  if (!highScore && !Shown(Modules::containMainGame)) return;
  if (Modules::statusGame == StatusGame::bonusEffect) {
    SetActiveShadow(false);
    return;
  }
  if (!pointRaycast) return;
  auto found = engine::PhysicsWorld::Of(world()).Raycast(
      pointRaycast->transform().position(), engine::Vector3::Down(), kProbeLength, colliderAllow);
  if (!found) {
    SetActiveShadow(false);
    return;
  }
  hit = *found;
  if (!shadowShow) {
    if (!fakeShadow) return;
    // With both pages active the high-score page gets the disc. The parent is chosen only at
    // creation, so a later change of page does not move it.
    engine::GameObject* parent =
        highScore ? Modules::containHighScore.get() : Modules::containMainGame.get();
    shadowShow = world().Instantiate(*fakeShadow, hit.point, engine::Quaternion::Identity());
    shadowShow->SetParent(parent, true);
  } else if (!shadowShow->activeSelf()) {
    shadowShow->SetActive(true);
  }
  // On flat ground under a hero who only jumps the disc stays where it is.
  SetPositionIfChanged(shadowShow->transform(), {hit.point.x, hit.point.y + kLift, hit.point.z});
}

void ShadowFixed::RemoveShadow() {
  if (shadowShow) world().Destroy(shadowShow.get());
  // Cleared so that the next hit makes a new disc.
  shadowShow = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
  if (shadowShow) shadowShow->SetActive(value);
}
