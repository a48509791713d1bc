// The moving origin: a carrier that slides a whole scene of colliders under a body that stays
// put. The simulation works in the carrier's space; what the game sees must be what it would
// see without one, and what moves under the carrier must still be seen where it is.
#include <cmath>
#include <optional>
#include <vector>

#include "PhysicsTestScene.h"
#include "WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using physics_test::ContactLog;
using physics_test::MakeBody;
using physics_test::MakeBox;

// Slides its object towards -z, as a track slides under the hero.
class Conveyor : public engine::Script<Conveyor> {
 public:
  void Update() override {
    Vector3 p = transform().localPosition();
    p.z -= speed * world().time().deltaTime();
    transform().SetLocalPosition(p);
  }
  float speed = 6;
};

// A hero on a ground slab that slides towards him, with a coin (a trigger) and a wall ahead.
struct Outcome {
  int coinFrame = -1, wallFrame = -1;
  std::vector<Vector3> heroPath;
  std::vector<float> wallDistances;  // the hero's look ahead, every frame
};

class MovingOrigin : public testing_support::WorldFixture {
 protected:
  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::Of(world()); }
  // The z where a ray along +z from `from` meets something, if it does.
  std::optional<float> HitZ(Vector3 from) {
    auto hit = physics().Raycast(from, {0, 0, 1}, 100);
    if (!hit) return std::nullopt;
    return hit->point.z;
  }

  Outcome PlayRun(bool withOrigin) {
    GameObject* track = world().CreateObject("Track");
    track->AddComponent<Conveyor>();
    MakeBox(world(), "Ground", {0, -0.5f, 20}, {6, 1, 60}, track);
    MakeBox(world(), "Coin", {0, 0.6f, 5}, {0.5f, 0.5f, 0.5f}, track)->SetTrigger(true);
    MakeBox(world(), "Wall", {0, 1, 12}, {6, 2, 1}, track);
    engine::Rigidbody* hero = MakeBody(world(), "Hero", {0, 0.5f, 0}, {1, 1, 1});
    hero->SetFreezeRotation(true);
    auto* log = hero->gameObject().AddComponent<ContactLog>();
    if (withOrigin) physics().SetMovingOrigin(track);

    Outcome run;
    for (int frame = 0; frame < 150; ++frame) {
      StepFrames(1);
      if (run.coinFrame < 0 && log->triggerEnters > 0) run.coinFrame = frame;
      if (run.wallFrame < 0 && !log->touched.empty() && log->touched.back() == "Wall")
        run.wallFrame = frame;
      run.heroPath.push_back(hero->transform().position());
      auto ahead = physics().Raycast(hero->transform().position(), {0, 0, 1}, 50);
      run.wallDistances.push_back(ahead ? ahead->distance : -1);
    }
    return run;
  }
};

TEST_F(MovingOrigin, ASceneCarriedByTheOriginPlaysOutAsItDoesWithoutOne) {
  const Outcome plain = PlayRun(false);
  Relaunch();
  const Outcome carried = PlayRun(true);

  ASSERT_GE(plain.coinFrame, 0);
  ASSERT_GE(plain.wallFrame, 0);
  EXPECT_EQ(carried.coinFrame, plain.coinFrame);
  EXPECT_EQ(carried.wallFrame, plain.wallFrame);
  ASSERT_EQ(carried.heroPath.size(), plain.heroPath.size());
  for (size_t i = 0; i < plain.heroPath.size(); ++i) {
    // The same positions, up to the rounding of the shifted space.
    EXPECT_NEAR(carried.heroPath[i].x, plain.heroPath[i].x, 1e-4f) << i;
    EXPECT_NEAR(carried.heroPath[i].y, plain.heroPath[i].y, 1e-4f) << i;
    EXPECT_NEAR(carried.heroPath[i].z, plain.heroPath[i].z, 1e-4f) << i;
    EXPECT_NEAR(carried.wallDistances[i], plain.wallDistances[i], 1e-3f) << i;
  }
}

TEST_F(MovingOrigin, WhatMovesUnderTheOriginOrLeavesOrJoinsItIsSeenWhereItIs) {
  GameObject* track = world().CreateObject("Track");
  physics().SetMovingOrigin(track);
  GameObject* block = world().CreateObject("Block", track);
  GameObject* wall = &MakeBox(world(), "Wall", {0, 0, 10}, {2, 2, 1}, block)->gameObject();
  GameObject* loose = &MakeBox(world(), "Loose", {5, 0, 10}, {2, 2, 1})->gameObject();
  StepFrames(1);
  const Vector3 lane{0, 0, 0}, side{5, 0, 0};
  ASSERT_NEAR(*HitZ(lane), 9.5f, 1e-4f);

  // The origin moves: what it carries moves with it, the rest stays.
  track->transform().SetLocalPosition({0, 0, -3});
  EXPECT_NEAR(*HitZ(lane), 6.5f, 1e-4f);
  EXPECT_NEAR(*HitZ(side), 9.5f, 1e-4f);

  // A block moved under the origin, between queries.
  block->transform().SetLocalPosition({0, 0, 2});
  EXPECT_NEAR(*HitZ(lane), 8.5f, 1e-4f);

  // Switched off, the origin moved on, switched on again: where it is now.
  wall->SetActive(false);
  track->transform().SetLocalPosition({0, 0, -5});
  wall->SetActive(true);
  EXPECT_NEAR(*HitZ(lane), 6.5f, 1e-4f);

  // Out from under the origin it stays where the world has it; the other way round it rides.
  wall->SetParent(nullptr, true);
  loose->SetParent(block, true);
  track->transform().SetLocalPosition({0, 0, -9});
  EXPECT_NEAR(*HitZ(lane), 6.5f, 1e-4f);
  EXPECT_NEAR(*HitZ(side), 5.5f, 1e-4f);
  track->transform().SetLocalPosition({0, 0, -9.5f});
  EXPECT_NEAR(*HitZ(lane), 6.5f, 1e-4f);
  EXPECT_NEAR(*HitZ(side), 5.0f, 1e-4f);

  // Another origin (none): everything stays where the world has it.
  physics().SetMovingOrigin(nullptr);
  EXPECT_NEAR(*HitZ(lane), 6.5f, 1e-4f);
  EXPECT_NEAR(*HitZ(side), 5.0f, 1e-4f);
  track->transform().SetLocalPosition({0, 0, -10});
  EXPECT_NEAR(*HitZ(side), 4.5f, 1e-4f);
  auto sphere = physics().OverlapSphere({5, 0, 4.5f}, 0.2f);
  ASSERT_EQ(sphere.size(), 1u);
  EXPECT_EQ(&sphere[0]->gameObject(), loose);
}

// An origin let go (or taken again) right after it moved, before anything asked: what it carried
// is seen where the world has it, what it never carried stays put.
TEST_F(MovingOrigin, AnOriginLetGoOrTakenRightAfterAMoveLeavesEverythingWhereItIs) {
  GameObject* track = world().CreateObject("Track");
  physics().SetMovingOrigin(track);
  MakeBox(world(), "Wall", {0, 0, 10}, {2, 2, 1}, track);
  MakeBox(world(), "Loose", {5, 0, 10}, {2, 2, 1});
  StepFrames(1);
  const Vector3 lane{0, 0, 0}, side{5, 0, 0};
  struct Change {
    const char* what;
    float trackZ;
    bool origin;  // the track is the moving origin after the change
    float laneZ;  // where the ray along the lane meets the wall
  };
  const Change changes[] = {
      // (The first change comes before any physics step: the origin is let go before a sync.)
      {"moved, then let go", -3, false, 6.5f},
      {"moved after it was let go", -4, false, 5.5f},
      {"moved, then taken again", -6, true, 3.5f},
      {"moved as the origin", -7, true, 2.5f},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    track->transform().SetLocalPosition({0, 0, c.trackZ});
    physics().SetMovingOrigin(c.origin ? track : nullptr);
    EXPECT_NEAR(*HitZ(lane), c.laneZ, 1e-4f);
    EXPECT_NEAR(*HitZ(side), 9.5f, 1e-4f);
    StepFrames(1);
    EXPECT_NEAR(*HitZ(lane), c.laneZ, 1e-4f);
    EXPECT_NEAR(*HitZ(side), 9.5f, 1e-4f);
  }
}

}  // namespace
