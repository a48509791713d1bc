// A small world for the hero's tests: a ground of static boxes, the hero with its body, its
// collision box and its ray point, a clip player with short clips under the hero's clip names,
// the main camera with its controller, and a chaser.
#pragma once

#include <memory>
#include <string>

#include "GameFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "floor/Modules.h"
#include "hero/CameraController.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"

namespace hero_test {

using engine::GameObject;
using engine::Vector3;

inline constexpr int kHeroLayer = 8;
inline constexpr int kTerrainLayer = 9;
inline constexpr int kBarrierLayer = 10;

class HeroWorld : public testing_support::GameFixture {
 protected:
  HeroWorld() {
    engine::Layers::Define(kHeroLayer, "PXR-Hero");
    engine::Layers::Define(kTerrainLayer, "PXR-Terrain");
    engine::Layers::Define(kBarrierLayer, "PXR-Barrier");
    Modules::gameGuide = "NO";
  }

  // Back to an empty world and the initial game state, for the next case of a table.
  void Fresh() {
    Modules::ResetToInitial();
    Modules::gameGuide = "NO";
    for (const auto& r : world().roots()) world().Destroy(r.get());
    StepFrames(1);
  }

  // A static box; `top` is the y of its upper face.
  GameObject* Box(const std::string& name, Vector3 centre, Vector3 size,
                  int layer = kTerrainLayer) {
    GameObject* o = world().CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(centre);
    o->transform().SetLocalScale(size);
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  // The track's floor at y = 0 over all three lanes and beyond the side lanes.
  GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 400}); }

  // The hero stands on y = 0 with a box 1 wide and 2 high; its ray point is at its middle.
  HeroController* MakeHero(Vector3 at = {0, 0, 0}) {
    GameObject* root = world().CreateObject("Hero");
    root->SetLayer(kHeroLayer);
    root->transform().SetPosition(at);
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true);
    GameObject* box = world().CreateObject("Collider", root);
    box->SetLayer(kHeroLayer);
    box->transform().SetLocalScale({1, 2, 1});
    box->transform().SetLocalPosition({0, 1, 0});
    box->AddComponent<engine::BoxCollider>();
    GameObject* ray = world().CreateObject("PointCheckRay", root);
    ray->transform().SetLocalPosition({0, 1, 0});
    auto* hero = root->AddComponent<HeroController>();
    hero->myCollider = box;
    hero->pointCheckRay = ray;
    // Unit speeds (the game's hero takes its own from hero.json): the tests' timings build on them.
    for (float* speed : {&hero->speedMoveLeftRight, &hero->speedMoveBack, &hero->speedJumpNormal,
                         &hero->speedJumpPower, &hero->speedJumpRocket, &hero->speedJumpJumper,
                         &hero->speedJumpCable, &hero->speedJumpBonus, &hero->speedBalloonFly})
      *speed = 1.0f;
    Modules::mainCharacter = root;
    hero_ = hero;
    return hero;
  }

  // Clips of `seconds` under every clip name the hero uses, on a player on the hero.
  engine::Animation* GiveClips(HeroController& hero, float seconds = 1.0f) {
    auto* player = hero.gameObject().AddComponent<engine::Animation>();
    player->playAutomatically = false;
    auto add = [&](AniClip& field, const std::string& name) {
      field = name;
      auto clip = std::make_shared<engine::AnimationClip>();
      clip->name = name;
      clip->length = seconds;
      clip->AddTrack("", engine::AnimatedProperty::ScaleX, {{0, 1}, {seconds, 1}});
      player->AddClip(clip);
    };
    auto addList = [&](AniClipList& list, const std::string& name) {
      list.resize(1);
      add(list[0], name);
    };
    add(hero.aniRunNormal, "RunNormal");
    add(hero.aniRunMagnet, "RunMagnet");
    add(hero.aniRunSkis, "RunSkis");
    add(hero.aniRunSkisMagnet, "RunSkisMagnet");
    add(hero.aniRunRocket, "RunRocket");
    add(hero.aniRunJumper, "RunJumper");
    add(hero.aniRunCable, "RunCable");
    addList(hero.aniJumpNormal, "JumpNormal");
    addList(hero.aniJumpMagnet, "JumpMagnet");
    addList(hero.aniJumpSkis, "JumpSkis");
    addList(hero.aniJumpPower, "JumpPower");
    addList(hero.aniJumpMagnetPower, "JumpMagnetPower");
    addList(hero.aniJumpSkisPower, "JumpSkisPower");
    addList(hero.aniDownNormal, "DownNormal");
    addList(hero.aniDownMagnet, "DownMagnet");
    add(hero.aniLeftNormal, "LeftNormal");
    add(hero.aniRightNormal, "RightNormal");
    add(hero.aniFallNormal, "FallNormal");
    add(hero.aniFallMagnet, "FallMagnet");
    add(hero.aniFallJumper, "FallJumper");
    add(hero.aniSideLeft, "SideLeft");
    add(hero.aniSideRight, "SideRight");
    add(hero.aniIdleMenu, "IdleMenu");
    add(hero.aniActionMenu, "ActionMenu");
    add(hero.aniOhNoMenu, "OhNoMenu");
    add(hero.aniDieBack, "DieBack");
    hero.aniHero = player;
    return player;
  }

  // The main camera under the main page root, as the hero finds it.
  CameraController* MakeCamera() {
    GameObject* main = world().CreateObject("ContainMainGame");
    GameObject* content = world().CreateObject("CamContent", main);
    GameObject* cam = world().CreateObject("MainCamera", content);
    Modules::containMainGame = main;
    return cam->AddComponent<CameraController>();
  }

  // The hero running on its ground, the world stepped once so every component has started.
  HeroController* Running(Vector3 at = {0, 0, 0}) {
    Ground();
    HeroController* hero = MakeHero(at);
    MakeCamera();
    StepFrames(1);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    StepFrames(10);  // settled on the ground
    return hero;
  }

  Vector3 HeroAt() const { return hero_->transform().position(); }

  // Steps frames until `done` holds or `maxFrames` passed; the frames it took.
  template <class Done>
  int StepUntil(Done done, int maxFrames, double frameSeconds = 1.0 / 60.0) {
    for (int i = 1; i <= maxFrames; ++i) {
      world().Step(frameSeconds);
      if (done()) return i;
    }
    return -1;
  }

  HeroController* hero_ = nullptr;
};

}  // namespace hero_test
