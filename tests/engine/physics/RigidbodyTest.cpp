// Bodies: velocity changes, gravity, kinematic switching, sleep, rotation locks and the same
// result every time a scene is stepped from the same start.
#include <cstring>
#include <filesystem>
#include <memory>

#include "PhysicsTestScene.h"
#include "WorldFixture.h"

namespace {

using engine::ForceMode;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;
using physics_test::ContactLog;
using physics_test::MakeBody;
using physics_test::MakeBox;

class Bodies : public testing_support::WorldFixture {
 protected:
  // One frame covers 0.02 s, so Steps(50) is one second of play.
  void Steps(int n) { StepFrames(n, 0.02); }
};

TEST_F(Bodies, AVelocityChangeIsTheSameForEveryMassAnImpulseIsNot) {
  for (float mass : {0.5f, 1.0f, 20.0f}) {
    SCOPED_TRACE(mass);
    Rigidbody* body = MakeBody(world(), "Body", {0, 0, 0}, {1, 1, 1});
    body->SetUseGravity(false);
    body->SetMass(mass);
    body->AddForce({0, -7, 0}, ForceMode::VelocityChange);
    EXPECT_EQ(body->velocity(), (Vector3{0, -7, 0}));
    // The -7 left by the velocity change is cleared, so the impulse is measured from rest: 10 /
    // mass gives 20, 10 and 0.5 for the three masses.
    body->SetVelocity({});
    body->AddForce({0, 0, 10}, ForceMode::Impulse);
    EXPECT_FLOAT_EQ(body->velocity().z, 10 / mass);
    world().DestroyImmediate(&body->gameObject());
  }
}

TEST_F(Bodies, WithoutGravityABodyKeepsItsVelocity) {
  Rigidbody* body = MakeBody(world(), "Body", {0, 10, 0}, {1, 1, 1});
  body->SetUseGravity(false);
  // With any drag the body would fall short of the 3 units expected below: 3 units/s for 50 steps
  // of 0.02 s.
  body->SetDrag(0);
  body->SetVelocity({3, 0, 0});
  Steps(50);
  EXPECT_NEAR(body->transform().position().x, 3.0f, 1e-4f);
  EXPECT_FLOAT_EQ(body->transform().position().y, 10.0f);
  body->SetUseGravity(true);
  Steps(10);
  EXPECT_LT(body->transform().position().y, 10.0f);
}

TEST_F(Bodies, AKinematicBodyStaysWhereTheGameMovesItAndFallsOnceDynamic) {
  Rigidbody* body = MakeBody(world(), "Lift", {0, 5, 0}, {1, 1, 1}, true);
  // If a kinematic body took this velocity, 20 steps would carry it 40 units up.
  body->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  Steps(20);
  EXPECT_EQ(body->transform().position(), (Vector3{0, 5, 0}));
  // The step has to take over a pose set from outside instead of writing its own older one back.
  body->transform().SetPosition({0, 8, 0});
  Steps(1);
  EXPECT_EQ(body->transform().position(), (Vector3{0, 8, 0}));

  // The fall starts from 8. It also shows that the earlier push of 100 was not stored up: let
  // loose now, it would drive the lift upwards.
  body->SetKinematic(false);
  Steps(20);
  EXPECT_LT(body->transform().position().y, 7.5f);  // 0.4 s of falling: 0.78 units
  // By now the body falls at about 4 units/s; switching back must drop that speed, so both the
  // pose and the zero velocity are checked.
  body->SetKinematic(true);
  Vector3 held = body->transform().position();
  Steps(20);
  EXPECT_EQ(body->transform().position(), held);
  EXPECT_EQ(body->velocity(), Vector3{});
}

TEST_F(Bodies, AKinematicBodyPushesADynamicOne) {
  MakeBox(world(), "Ground", {0, 0, 0}, {40, 1, 10});
  Rigidbody* crate = MakeBody(world(), "Crate", {2, 1, 0}, {1, 1, 1});
  // An upright crate keeps its centre half a unit ahead of the pushed face, which the distance
  // checked at the end relies on.
  crate->SetFreezeRotation(true);
  // The underside is at 0.7 and the ground's top at 0.5, so the pusher clears the ground but still
  // meets the crate, which spans 0.5 to 1.5 in height.
  Rigidbody* pusher = MakeBody(world(), "Pusher", {0, 1.2f, 0}, {1, 1, 1}, true);
  Steps(10);
  for (int i = 0; i < 100; ++i) {
    pusher->transform().Translate({0.05f, 0, 0});
    Steps(1);
  }
  // The pusher travels 100 * 0.05 = 5 units, which puts its front face at 5.5 and the centre of a
  // crate pushed ahead of it at 6 or more.
  EXPECT_GT(crate->transform().position().x, 6.0f);
}

TEST_F(Bodies, SleepStopsABodyUntilWokenOrMoved) {
  MakeBox(world(), "Ground", {0, 0, 0}, {10, 1, 10});
  Rigidbody* body = MakeBody(world(), "Body", {0, 4, 0}, {1, 1, 1});
  // After 0.1 s the body is still in the air, far above its resting height of 1, so only sleep can
  // hold it there.
  Steps(5);
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  Vector3 held = body->transform().position();
  Steps(20);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(body->transform().position(), held);

  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  Steps(10);
  EXPECT_LT(body->transform().position().y, held.y);

  body->Sleep();
  body->transform().SetPosition({0, 6, 0});  // a move by the game wakes it
  Steps(1);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_LT(body->transform().position().y, 6.0f);
}

TEST_F(Bodies, FrozenRotationKeepsATiltedBoxFromTurningWhenItLands) {
  MakeBox(world(), "Ground", {0, 0, 0}, {10, 1, 10});
  Quaternion tilt = Quaternion::Euler(0, 0, 30);
  Rigidbody* frozen = MakeBody(world(), "Frozen", {-2, 3, 0}, {1, 1, 1});
  // Tilted by 30 degrees, both boxes land on an edge after about 0.6 s. The free one tips over
  // onto a face, while the frozen one has to stay balanced on its edge.
  frozen->transform().SetRotation(tilt);
  frozen->SetFreezeRotation(true);
  Rigidbody* free = MakeBody(world(), "Free", {2, 3, 0}, {1, 1, 1});
  free->transform().SetRotation(tilt);
  Steps(100);
  EXPECT_LT(Quaternion::Angle(frozen->transform().rotation(), tilt), 0.01f);
  EXPECT_GT(Quaternion::Angle(free->transform().rotation(), tilt), 10.0f);
  EXPECT_EQ(frozen->angularVelocity(), Vector3{});
}

TEST_F(Bodies, SettingsAndVelocitySurviveDeactivationAndCopies) {
  Rigidbody* body = MakeBody(world(), "Body", {0, 0, 0}, {1, 1, 1});
  body->SetUseGravity(false);
  body->SetVelocity({1, 2, 3});
  body->gameObject().SetActive(false);
  // An inactive object has no body in the simulation, so the velocity read next has to come from
  // what the component keeps, and it has to be back in force on reactivation.
  EXPECT_EQ(engine::PhysicsWorld::Of(world()).bodyCount(), 0u);
  EXPECT_EQ(body->velocity(), (Vector3{1, 2, 3}));
  body->gameObject().SetActive(true);
  EXPECT_EQ(body->velocity(), (Vector3{1, 2, 3}));

  engine::GameObject* copy = world().Instantiate(body->gameObject());
  auto* copied = copy->GetComponent<Rigidbody>();
  EXPECT_FALSE(copied->useGravity());
  EXPECT_EQ(copied->velocity(), (Vector3{1, 2, 3}));
  EXPECT_EQ(engine::PhysicsWorld::Of(world()).bodyCount(), 2u);
  // The copied collider must belong to the copied body; a link carried over unchanged would still
  // lead to the original.
  EXPECT_EQ(copy->GetComponent<engine::BoxCollider>()->attachedRigidbody(), copied);
}

// Moves a kinematic pusher back and forth along x.
class Sweeper : public engine::Script<Sweeper> {
 public:
  void FixedUpdate() override {
    ++steps;
    // x climbs from -4 to 3.9 in steps of 0.1 and then jumps straight back to -4 on every 80th
    // call. Counting calls instead of reading a clock keeps the path the same in each run.
    float x = -4 + 0.1f * static_cast<float>(steps % 80);
    transform().SetPosition({x, 1.2f, 0});
  }
  int steps = 0;
};

// A ground, a ramp, a pile of tilted boxes and a sweeping pusher, stepped for five seconds;
// returns the poses of the boxes.
std::vector<float> RunPile(engine::World& world) {
  MakeBox(world, "Ground", {0, 0, 0}, {30, 1, 30});
  MakeBox(world, "Ramp", {6, 1, 0}, {6, 0.3f, 4})->transform().SetEulerAngles({0, 0, 20});
  MakeBody(world, "Pusher", {-4, 1.2f, 0}, {1, 1, 3}, true)->gameObject().AddComponent<Sweeper>();
  std::vector<Rigidbody*> boxes;
  for (int i = 0; i < 8; ++i) {
    float f = static_cast<float>(i);
    // Each box starts further right, higher and more turned than the one before, and heavier too:
    // the first at (-3, 2, 0) with mass 1, the last at (6.1, 6.9, 1.4) with mass 8.
    Rigidbody* b = MakeBody(world, "Box", {-3 + f * 1.3f, 2 + f * 0.7f, 0.2f * f}, {1, 1, 1});
    b->transform().SetEulerAngles({7 * f, 13 * f, 5 * f});
    b->SetMass(1 + f);
    boxes.push_back(b);
  }
  // The world is stepped directly because the second run uses a world that the fixture does not
  // own.
  for (int i = 0; i < 250; ++i) world.Step(0.02);
  std::vector<float> poses;
  for (Rigidbody* b : boxes) {
    Vector3 p = b->transform().position();
    Quaternion q = b->transform().rotation();
    // Seven floats per box, 56 in all; index 1 is therefore the height of the first box, which
    // starts at 2.
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST_F(Bodies, TheSameSceneSteppedTwiceEndsBitForBitTheSame) {
  std::vector<float> first = RunPile(world());
  auto second = std::make_unique<engine::World>(engine::WorldOptions{1, dataFolder() / "second"});
  std::vector<float> again = RunPile(*second);
  // memcmp reads first.size() floats from both vectors, so unequal sizes must stop the test here.
  ASSERT_EQ(first.size(), again.size());
  // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different.
  EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(float)), 0);
  // The pile did move: boxes fell, slid and were pushed.
  EXPECT_LT(first[1], 2.0f);
}

// Bodies resting on one another are one island: they fall asleep in the same step, and waking one
// wakes the other but not a body resting apart. Static colliders that come and go meanwhile
// (which reorders the simulation's list of objects) change nothing of that.
TEST_F(Bodies, BodiesOnOneAnotherSleepAndWakeTogetherWhileStaticCollidersComeAndGo) {
  MakeBox(world(), "Ground", {0, 0, 0}, {20, 1, 20});
  std::vector<engine::BoxCollider*> fence;
  auto addPost = [&](int i) {
    fence.push_back(
        MakeBox(world(), "Post", {30.0f + 2.0f * static_cast<float>(i), 0, 0}, {1, 1, 1}));
  };
  // The posts stand from x = 30 outwards while the ground ends at x = 10, so they touch none of
  // the bodies.
  for (int i = 0; i < 12; ++i) addPost(i);
  Rigidbody* bottom = MakeBody(world(), "Bottom", {0, 1, 0}, {1, 1, 1});
  Rigidbody* top = MakeBody(world(), "Top", {0, 2, 0}, {1, 1, 1});
  Rigidbody* apart = MakeBody(world(), "Apart", {6, 1, 6}, {1, 1, 1});
  int bottomAsleep = -1, topAsleep = -1, apartAsleep = -1;
  for (int step = 0; step < 600 && (bottomAsleep < 0 || topAsleep < 0 || apartAsleep < 0); ++step) {
    if (step % 10 == 0) {  // the oldest post goes, a new one comes
      world().DestroyImmediate(&fence.front()->gameObject());
      fence.erase(fence.begin());
      // 12 + step gives each new post a place of its own: x = 54 at step 0, x = 74 at step 10. The
      // fence stays twelve long, so fence[3] is valid throughout.
      addPost(12 + step);
    }
    // Off on even steps, on at odd ones. The last step before each shift of the fence is odd, so
    // the post is active again when another one takes over index 3.
    fence[3]->gameObject().SetActive(step % 2 == 1);
    Steps(1);
    if (bottomAsleep < 0 && bottom->IsSleeping()) bottomAsleep = step;
    if (topAsleep < 0 && top->IsSleeping()) topAsleep = step;
    if (apartAsleep < 0 && apart->IsSleeping()) apartAsleep = step;
  }
  ASSERT_GE(bottomAsleep, 0);
  ASSERT_GE(apartAsleep, 0);
  // This also covers a top box that never slept: its -1 would differ from the step asserted for
  // the bottom one.
  EXPECT_EQ(topAsleep, bottomAsleep);
  EXPECT_NEAR(top->transform().position().y, 2.0f, 0.05f);

  top->WakeUp();
  // Removing a post between the wake-up and the step changes the set of objects just before the
  // wake has to reach the bottom box.
  world().DestroyImmediate(&fence.front()->gameObject());
  Steps(1);
  EXPECT_FALSE(top->IsSleeping());
  EXPECT_FALSE(bottom->IsSleeping());
  EXPECT_TRUE(apart->IsSleeping());
}

}  // namespace
