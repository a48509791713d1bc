// Contact and trigger callbacks: when they come, to whom, and what they carry.
#include <cmath>

#include "PhysicsTestScene.h"
#include "WorldFixture.h"

namespace {

using engine::Vector3;
using physics_test::ContactLog;
using physics_test::MakeBody;
using physics_test::MakeBox;

// The fixture counts time in steps of 0.02 s, so 50 steps are one simulated second and a script
// moving at 5 units per second covers 0.1 a step. The tests place their boxes and choose their
// step counts from that.
class ContactEvents : public testing_support::WorldFixture {
 protected:
  void Steps(int n) { StepFrames(n, 0.02); }
};

// Keeps a body sliding along x, as a character walking would.
class Walker : public engine::Script<Walker> {
 public:
  void FixedUpdate() override {
    // While this is false the body is left alone, so a test can let it settle on its support first
    // and then set it going.
    if (!walking) return;
    auto* body = GetComponent<engine::Rigidbody>();
    Vector3 v = body->velocity();
    // The speed along x is written anew each step, so contact with the floor cannot wear it down.
    // The y part is handed back as read, which lets the body fall once its support ends.
    body->SetVelocity({speed, v.y, 0});
  }
  bool walking = false;
  float speed = 2;
};

// Moves a kinematic body along x through its transform every physics step.
class Slider : public engine::Script<Slider> {
 public:
  void FixedUpdate() override {
    // World space keeps the path along the world's x axis even if the object is turned.
    transform().Translate({speed * world().time().deltaTime(), 0, 0},
                          engine::Transform::Space::World);
  }
  float speed = 5;
};

TEST_F(ContactEvents, AFallingBoxTouchesDownOnceWithPointsBelowItAndRestsOnTop) {
  auto* ground = MakeBox(world(), "Ground", {0, 0, 0}, {10, 1, 10});  // top at y = 0.5
  auto* groundLog = ground->gameObject().AddComponent<ContactLog>();
  engine::Rigidbody* crate = MakeBody(world(), "Crate", {0.3f, 3, -0.2f}, {1, 1, 1});
  auto* log = crate->gameObject().AddComponent<ContactLog>();

  // Three seconds: the crate's underside starts at y = 2.5 and has 2 units to fall, and the rest
  // of the time would show up a bounce or a repeated enter.
  Steps(150);

  EXPECT_EQ(log->collisionEnters, 1);
  EXPECT_EQ(log->collisionExits, 0);
  EXPECT_EQ(groundLog->collisionEnters, 1);
  ASSERT_FALSE(log->firstContacts.empty());
  for (const engine::ContactPoint& p : log->firstContacts) {
    // The height has a wide tolerance because a step can end with the falling crate a little above
    // or inside the surface. The x and z limits below are the crate's half width of 0.5 plus 0.01.
    EXPECT_NEAR(p.point.y, 0.5f, 0.15f);
    EXPECT_LE(std::fabs(p.point.x - 0.3f), 0.51f);
    EXPECT_LE(std::fabs(p.point.z + 0.2f), 0.51f);
    EXPECT_GT(p.normal.y, 0.99f);  // from the ground up into the crate
    EXPECT_EQ(p.otherCollider, ground);
  }
  ASSERT_FALSE(groundLog->firstContacts.empty());
  // Each side gets the normal pointing towards itself, so the ground sees the same contact with
  // the sign turned.
  EXPECT_LT(groundLog->firstContacts[0].normal.y, -0.99f);
  Vector3 rest = crate->transform().position();
  // The ground's top at 0.5 plus half the crate's height gives 1.0.
  EXPECT_NEAR(rest.y, 1.0f, 0.03f);
  EXPECT_NEAR(rest.x, 0.3f, 0.01f);
  EXPECT_NEAR(crate->velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(ContactEvents, WalkingOffTheEdgeEndsTheContact) {
  MakeBox(world(), "Ledge", {0, 0, 0}, {4, 1, 4});
  engine::Rigidbody* hero = MakeBody(world(), "Hero", {0, 1.0f, 0}, {1, 1, 1});
  // Without this the hero could tip over the edge once its centre passes x = 2, and the contact
  // would not end where the sum below puts it.
  hero->SetFreezeRotation(true);
  auto* log = hero->gameObject().AddComponent<ContactLog>();
  auto* walker = hero->gameObject().AddComponent<Walker>();
  Steps(25);
  // The single exit checked later means something only if the hero has landed and is still in
  // contact here.
  ASSERT_EQ(log->collisionEnters, 1);
  ASSERT_EQ(log->collisionExits, 0);

  walker->walking = true;
  Steps(100);  // two units per second: past the edge at x = 2.5 after about 1.25 s

  EXPECT_EQ(log->collisionEnters, 1);
  EXPECT_EQ(log->collisionExits, 1);
  EXPECT_EQ(log->left, std::vector<std::string>{"Ledge"});
  EXPECT_LT(hero->transform().position().y, 0.0f);
}

// The gate spans x = 4 to 6 and the cart reaches 0.5 either side of its centre, so they overlap
// while the centre is between 3.5 and 6.5: from about step 35 to step 65.
TEST_F(ContactEvents, AKinematicBoxMovedThroughATriggerEntersOnceAndLeavesOnce) {
  auto* gate = MakeBox(world(), "Gate", {5, 0, 0}, {2, 2, 2});
  gate->SetTrigger(true);
  auto* gateLog = gate->gameObject().AddComponent<ContactLog>();
  engine::Rigidbody* cart = MakeBody(world(), "Cart", {0, 0, 0}, {1, 1, 1}, true);
  auto* cartLog = cart->gameObject().AddComponent<ContactLog>();
  cart->gameObject().AddComponent<Slider>();

  Steps(50);  // x from 0 to 5: inside the gate
  EXPECT_EQ(cartLog->triggerEnters, 1);
  EXPECT_EQ(gateLog->triggerEnters, 1);
  EXPECT_EQ(cartLog->touched, std::vector<std::string>{"Gate"});
  EXPECT_EQ(gateLog->touched, std::vector<std::string>{"Cart"});
  EXPECT_EQ(cartLog->triggerExits, 0);

  Steps(50);  // on to x = 10
  EXPECT_EQ(cartLog->triggerEnters, 1);
  EXPECT_EQ(cartLog->triggerExits, 1);
  EXPECT_EQ(gateLog->triggerExits, 1);
  EXPECT_EQ(cartLog->collisionEnters + gateLog->collisionEnters, 0);
}

TEST_F(ContactEvents, AStaticTriggerMovedOverAStaticBoxStaysQuiet) {
  auto* zone = MakeBox(world(), "Zone", {0, 0, 0}, {2, 2, 2});
  zone->SetTrigger(true);
  auto* log = zone->gameObject().AddComponent<ContactLog>();
  MakeBox(world(), "Wall", {3, 0, 0}, {1, 1, 1});
  // The zone's right face starts at x = 1 and meets the wall's left face at 2.5 after 15 moves;
  // after 30 the two centres coincide. The overlap is therefore real, and the silence is not for
  // want of touching.
  for (int i = 0; i < 30; ++i) {
    zone->transform().Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_EQ(log->triggerEnters, 0);  // nothing moves by physics: no body on either side
}

TEST_F(ContactEvents, AChildColliderReportsToItsObjectAndToTheBodyAbove) {
  MakeBox(world(), "Ground", {0, 0, 0}, {10, 1, 10});
  engine::GameObject* hero = world().CreateObject("Hero");
  hero->transform().SetPosition({0, 2, 0});
  auto* body = hero->AddComponent<engine::Rigidbody>();
  auto* heroLog = hero->AddComponent<ContactLog>();
  // The position is in world space although the box has a parent: 2.5 under a hero at 2 leaves a
  // local offset of 0.5.
  auto* shape = MakeBox(world(), "Shape", {0, 2.5f, 0}, {1, 1, 1}, hero);
  auto* shapeLog = shape->gameObject().AddComponent<ContactLog>();
  EXPECT_EQ(shape->attachedRigidbody(), body);

  Steps(100);

  EXPECT_EQ(heroLog->collisionEnters, 1);
  EXPECT_EQ(shapeLog->collisionEnters, 1);
  ASSERT_FALSE(heroLog->firstContacts.empty());
  // The hero's own log names the child's collider, so a receiver on the body can tell which of its
  // shapes was touched.
  EXPECT_EQ(heroLog->firstContacts[0].thisCollider, shape);
  // The body's origin sits half a unit below its collider's centre.
  EXPECT_NEAR(hero->transform().position().y, 0.5f, 0.03f);
}

TEST_F(ContactEvents, HalvingAChildColliderKeepsTheBodyStandingWithoutLosingTheGround) {
  MakeBox(world(), "Ground", {0, 0, 0}, {10, 1, 10});
  engine::GameObject* hero = world().CreateObject("Hero");
  hero->transform().SetPosition({0, 0.5f, 0});
  auto* body = hero->AddComponent<engine::Rigidbody>();
  body->SetFreezeRotation(true);
  auto* log = hero->AddComponent<ContactLog>();
  // The underside is at 1.5 - 1 = 0.5, level with the hero's origin and the ground's top, so the
  // body starts out standing.
  auto* shape = MakeBox(world(), "Shape", {0, 1.5f, 0}, {1, 2, 1}, hero);
  Steps(30);
  ASSERT_EQ(log->collisionEnters, 1);

  // A roll: half the height, half the centre height.
  shape->transform().SetLocalScale({1, 0.5f, 1});
  // Scale alone would shrink the box about its centre and lift its underside to 1.0. Lowering the
  // centre to 0.5 as well keeps the underside at 0.5 and brings the top to 1.5. Both are set
  // before the next step, so no step runs with only one of them.
  shape->transform().SetLocalPosition({0, 0.5f, 0});
  Steps(30);
  EXPECT_NEAR(hero->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(shape->bounds().max().y, 1.5f, 0.03f);
  shape->transform().SetLocalScale({1, 1, 1});
  shape->transform().SetLocalPosition({0, 1, 0});
  Steps(30);
  EXPECT_NEAR(hero->transform().position().y, 0.5f, 0.03f);
  // Still the first enter: resizing and moving the shape in place, there and back, must not count
  // as a new contact.
  EXPECT_EQ(log->collisionEnters, 1);
  EXPECT_EQ(log->collisionExits, 0);
}

TEST_F(ContactEvents, ABodyOfTwoBoxesReportsEachOfThemAndKeepsWorkingWithOne) {
  MakeBox(world(), "Ground", {0, 0, 0}, {10, 1, 10});
  engine::GameObject* cart = world().CreateObject("Cart");
  cart->transform().SetPosition({0, 2, 0});
  cart->AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
  auto* log = cart->AddComponent<ContactLog>();
  MakeBox(world(), "Left", {-1, 2.5f, 0}, {1, 1, 1}, cart);
  auto* right = MakeBox(world(), "Right", {1, 2.5f, 0}, {1, 1, 1}, cart);
  Steps(80);
  EXPECT_EQ(log->collisionEnters, 2);  // one pair for each box
  EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.03f);

  right->SetEnabled(false);
  Steps(30);
  EXPECT_NEAR(cart->transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(log->collisionExits, 0);  // leaving the physics world ends a contact silently
  // The ray goes down where the right box stood, between y = 0.5 and 1.5. Meeting the ground shows
  // that the disabled collider is gone from queries as well.
  auto hit = engine::PhysicsWorld::Of(world()).Raycast({1, 5, 0}, Vector3::Down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject()->name(), "Ground");
}

TEST_F(ContactEvents, DeactivatingAnObjectInsideATriggerSendsNothingAndBringsItBackLater) {
  auto* zone = MakeBox(world(), "Zone", {0, 0, 0}, {4, 4, 4});
  zone->SetTrigger(true);
  engine::Rigidbody* ball = MakeBody(world(), "Ball", {0, 0, 0}, {1, 1, 1}, true);
  auto* log = ball->gameObject().AddComponent<ContactLog>();
  Steps(2);
  // The ball starts inside the zone, and that overlap counts as an enter without any crossing of
  // the border.
  ASSERT_EQ(log->triggerEnters, 1);

  ball->gameObject().SetActive(false);
  Steps(2);
  EXPECT_EQ(log->triggerExits, 0);
  // Only the zone is left; the inactive ball is not counted.
  EXPECT_EQ(engine::PhysicsWorld::Of(world()).colliderCount(), 1u);

  ball->gameObject().SetActive(true);
  Steps(2);
  // The total is now two enters and no exit, so a script that pairs the two calls must reset
  // itself when its object is switched off.
  EXPECT_EQ(log->triggerEnters, 2);
}

// A receiver that switches its own object off when touched: the other side is still told.
class SwitchOffOnTouch : public engine::Script<SwitchOffOnTouch> {
 public:
  void OnTriggerEnter(engine::Collider&) override { gameObject().SetActive(false); }
};

TEST_F(ContactEvents, ACallbackThatDeactivatesItsObjectLeavesTheOtherSideInformed) {
  auto* coin = MakeBox(world(), "Coin", {0, 0, 0}, {1, 1, 1});
  coin->SetTrigger(true);
  coin->gameObject().AddComponent<SwitchOffOnTouch>();
  engine::Rigidbody* hero = MakeBody(world(), "Hero", {0, 0, 0}, {1, 1, 1}, true);
  auto* log = hero->gameObject().AddComponent<ContactLog>();

  // One step is enough for the touch; the others would show a late exit or a second enter reaching
  // the hero after the coin has gone.
  Steps(3);

  EXPECT_FALSE(coin->gameObject().activeSelf());
  EXPECT_EQ(log->triggerEnters, 1);
  EXPECT_EQ(log->triggerExits, 0);
}

}  // namespace
