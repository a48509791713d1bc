// Ray casts, sphere queries and collider bounds.
#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsTestScene.h"
#include "WorldFixture.h"

namespace {

using engine::PhysicsWorld;
using engine::TriggerQuery;
using engine::Vector3;
using physics_test::MakeBody;
using physics_test::MakeBox;

// Layers of these tests only, so that the names other tests give cannot clash.
constexpr int kGroundLayer = 24;
constexpr int kBarrierLayer = 25;

class PhysicsQueries : public testing_support::WorldFixture {
 protected:
  PhysicsQueries() {
    engine::Layers::Define(kGroundLayer, "QueryTestGround");
    engine::Layers::Define(kBarrierLayer, "QueryTestBarrier");
    ground = MakeBox(world(), "Ground", {0, 0, 0}, {20, 1, 20});
    ground->gameObject().SetLayer(kGroundLayer);
    barrier = MakeBox(world(), "Barrier", {0, 3, 0}, {2, 2, 2});
    barrier->gameObject().SetLayer(kBarrierLayer);
    coin = MakeBox(world(), "Coin", {0, 6, 0}, {1, 1, 1});
    coin->SetTrigger(true);
  }
  PhysicsWorld& physics() { return PhysicsWorld::Of(world()); }
  uint32_t Mask(std::initializer_list<std::string_view> names) {
    return engine::Layers::GetMask(names);
  }

  engine::BoxCollider* ground;
  engine::BoxCollider* barrier;
  engine::BoxCollider* coin;
};

struct RayCase {
  const char* what;
  uint32_t mask;
  TriggerQuery triggers;
  const char* expected;  // null: no hit
  float distance;
};

TEST_F(PhysicsQueries, ARayDownHitsTheFirstColliderOnTheLayersAsked) {
  const uint32_t ground = Mask({"QueryTestGround"});
  const uint32_t barrierLayer = Mask({"QueryTestBarrier"});
  const RayCase cases[] = {
      {"solid things only by default", engine::Layers::kAll, TriggerQuery::Ignore, "Barrier", 6.0f},
      {"triggers when asked", engine::Layers::kAll, TriggerQuery::Collide, "Coin", 3.5f},
      {"the ground layer looks through the barrier", ground, TriggerQuery::Ignore, "Ground", 9.5f},
      {"the barrier layer", barrierLayer, TriggerQuery::Ignore, "Barrier", 6.0f},
      {"an unknown layer name gives an empty mask", Mask({"NoSuchLayer"}), TriggerQuery::Collide,
       nullptr, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto hit = physics().Raycast({0, 10, 0}, Vector3::Down(), PhysicsWorld::kUnlimited, c.mask,
                                 c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject()->name(), c.expected);
    EXPECT_FLOAT_EQ(hit->distance, c.distance);
    EXPECT_FLOAT_EQ(hit->point.y, 10 - c.distance);
    EXPECT_FLOAT_EQ(hit->normal.y, 1);
    EXPECT_EQ(hit->rigidbody(), nullptr);
  }
}

TEST_F(PhysicsQueries, RaysRespectTheirLengthAndDoNotSeeTheBoxTheyStartIn) {
  EXPECT_FALSE(physics().Raycast({0, 10, 0}, Vector3::Down(), 5.9f));
  EXPECT_TRUE(physics().Raycast({0, 10, 0}, Vector3::Down(), 6.1f));
  // From inside the barrier, the ground below is the first thing met.
  auto hit = physics().Raycast({0, 3, 0}, Vector3::Down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ground);
  EXPECT_FLOAT_EQ(hit->distance, 2.5f);
  // Far beyond the colliders and pointing away: nothing, without a length limit.
  EXPECT_FALSE(physics().Raycast({0, 1000, 0}, Vector3::Up()));
  auto far = physics().Raycast({0, 100000, 0}, Vector3::Down());
  ASSERT_TRUE(far);
  EXPECT_EQ(far->collider, barrier);
  EXPECT_NEAR(far->point.y, 4.0f, 1e-2f);
}

TEST_F(PhysicsQueries, ARotatedBoxIsARampForRays) {
  auto* ramp = MakeBox(world(), "Ramp", {30, 0, 30}, {4, 0.2f, 4});
  ramp->transform().SetEulerAngles({0, 0, 30});
  auto hit = physics().Raycast({30, 5, 30}, Vector3::Down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ramp);
  EXPECT_NEAR(hit->normal.y, std::cos(30 * engine::Mathf::Deg2Rad), 1e-5f);
  EXPECT_NEAR(hit->normal.x, -std::sin(30 * engine::Mathf::Deg2Rad), 1e-5f);
  EXPECT_NEAR(hit->point.y, 0.1f / std::cos(30 * engine::Mathf::Deg2Rad), 1e-4f);
}

TEST_F(PhysicsQueries, SphereQueriesListCollidersInOrderAndHonourMasksAndTriggers) {
  auto names = [](const std::vector<engine::Collider*>& found) {
    std::vector<std::string> out;
    for (engine::Collider* c : found) out.push_back(c->gameObject().name());
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(physics().OverlapSphere({0, 4, 0}, 2.0f)), (Names{"Barrier", "Coin"}));
  EXPECT_EQ(
      names(physics().OverlapSphere({0, 4, 0}, 2.0f, engine::Layers::kAll, TriggerQuery::Ignore)),
      (Names{"Barrier"}));
  EXPECT_EQ(names(physics().OverlapSphere({0, 4, 0}, 20.0f, Mask({"QueryTestBarrier"}))),
            (Names{"Barrier"}));
  EXPECT_EQ(names(physics().OverlapSphere({0, 4, 0}, 20.0f)), (Names{"Ground", "Barrier", "Coin"}));
  // A corner just out of reach: the sphere must touch the box, not its bounding box.
  auto* diamond = MakeBox(world(), "Diamond", {20, 0, 0}, {2, 2, 2});
  diamond->transform().SetEulerAngles({0, 0, 45});
  EXPECT_TRUE(physics().OverlapSphere({21.3f, 1.3f, 0}, 0.3f).empty());
  EXPECT_EQ(names(physics().OverlapSphere({20.9f, 0.9f, 0}, 0.3f)), (Names{"Diamond"}));
  // Into a kept vector: the same answer, replacing what it held.
  std::vector<engine::Collider*> kept{ground};
  physics().OverlapSphereInto(kept, {0, 4, 0}, 2.0f);
  EXPECT_EQ(names(kept), (Names{"Barrier", "Coin"}));
  physics().OverlapSphereInto(kept, {50, 50, 50}, 1.0f);
  EXPECT_TRUE(kept.empty());
}

TEST_F(PhysicsQueries, ADeactivatedColliderIsInvisibleToRaysAndSpheresUntilActiveAgain) {
  barrier->gameObject().SetActive(false);
  auto hit = physics().Raycast({0, 10, 0}, Vector3::Down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ground);
  EXPECT_TRUE(physics().OverlapSphere({0, 3, 0}, 0.5f).empty());

  barrier->SetEnabled(true);
  barrier->gameObject().SetActive(true);
  EXPECT_EQ(physics().Raycast({0, 10, 0}, Vector3::Down())->collider, barrier);
  barrier->SetEnabled(false);
  EXPECT_EQ(physics().Raycast({0, 10, 0}, Vector3::Down())->collider, ground);
  EXPECT_TRUE(physics().OverlapSphere({0, 3, 0}, 0.5f).empty());
}

TEST_F(PhysicsQueries, ASwitchedOffColliderComesBackWhereAndAsWhatItIsThenAndLast) {
  // As track blocks do: switched off, moved, changed, switched on, many times over.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    barrier->gameObject().SetActive(false);
    barrier->transform().SetPosition({5, 3, 0});
    barrier->SetTrigger(round % 2 == 0);
    EXPECT_EQ(physics().colliderCount(), 2u);
    barrier->gameObject().SetActive(true);
    EXPECT_EQ(physics().colliderCount(), 3u);
    auto hit = physics().Raycast({5, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, round % 2 == 0 ? ground : barrier);  // rays skip triggers
    // Back in the world last: queries list it after the others.
    std::vector<engine::Collider*> all = physics().OverlapSphere({0, 3, 0}, 20);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back(), barrier);
    barrier->transform().SetPosition({0, 3, 0});
  }
}

TEST_F(PhysicsQueries, QueriesSeeTransformsMovedSinceTheLastStep) {
  barrier->transform().SetPosition({8, 3, 0});
  EXPECT_EQ(physics().Raycast({0, 10, 0}, Vector3::Down())->collider, ground);
  EXPECT_EQ(physics().Raycast({8, 10, 0}, Vector3::Down())->collider, barrier);
  // A collider scaled through its object: a roll halves its height.
  barrier->transform().SetLocalScale({1, 0.5f, 1});
  EXPECT_FLOAT_EQ(physics().Raycast({8, 10, 0}, Vector3::Down())->distance, 6.5f);
}

// Every way a collider's place or size can change reaches the next query, also after a sync
// that found nothing to do and with other colliders on the same object.
TEST_F(PhysicsQueries, EveryKindOfMoveIsSeenByTheQueryAfterIt) {
  engine::GameObject* block = world().CreateObject("Block");
  engine::BoxCollider* rail = MakeBox(world(), "Rail", {-6, 3, 0}, {1, 1, 1}, block);
  engine::BoxCollider* second = rail->gameObject().AddComponent<engine::BoxCollider>();
  second->SetCenter({0, 0, 4});
  struct Move {
    const char* what;
    std::function<void()> apply;
    Vector3 rayFrom;          // straight down from here
    engine::Collider* first;  // the collider the ray meets first
  };
  const Move moves[] = {
      {"the block the collider is under",
       [&] {
         block->transform().SetPosition({-2, 0, 0});
       },
       {-8, 10, 0},
       rail},
      {"the collider's own object",
       [&] {
         rail->transform().SetLocalPosition({-4, 3, 0});
       },
       {-6, 10, 0},
       rail},
      {"its second collider, with the object", [] {}, {-6, 10, 4}, second},
      {"a new parent", [&] { rail->gameObject().SetParent(nullptr); }, {-6, 10, 4}, second},
      {"the size alone",
       [&] {
         second->SetSize({1, 1, 6});
       },
       {-6, 10, 6.5f},
       second},
      {"a removed neighbour", [&] { world().DestroyImmediate(rail); }, {-6, 10, 2}, second},
      {"after the removal",
       [&] {
         second->transform().SetPosition({3, 3, -7});
       },
       {3, 10, -3},
       second},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    physics().SyncTransforms();  // nothing moved since the last query: nothing to do
    m.apply();
    auto hit = physics().Raycast(m.rayFrom, Vector3::Down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, m.first);
    StepFrames(1);
  }
}

// Colliders moved before the query, while others that entered the world before them are
// removed, are seen where they went (many colliders, so that the moved ones lie beyond the
// first 64).
TEST_F(PhysicsQueries, MovesBeforeRemovalsOfEarlierCollidersAreSeen) {
  std::vector<engine::BoxCollider*> row;
  for (int i = 0; i < 140; ++i)
    row.push_back(MakeBox(world(), "Row", {40.0f + static_cast<float>(i) * 2, 3, 0}, {1, 1, 1}));
  StepFrames(1);
  const int moved[] = {60, 63, 64, 65, 127, 128, 139};
  for (int i : moved) row[static_cast<size_t>(i)]->transform().SetPosition({-40, 3, 5.0f * i});
  for (int i : {0, 10, 62, 64}) world().DestroyImmediate(row[static_cast<size_t>(i)]);
  for (int i : moved) {
    SCOPED_TRACE(i);
    auto there = physics().Raycast({-40, 10, 5.0f * i}, Vector3::Down(), 20, Mask({"Default"}));
    if (i == 64) {
      EXPECT_FALSE(there);  // removed
      continue;
    }
    ASSERT_TRUE(there);
    EXPECT_EQ(there->collider, row[static_cast<size_t>(i)]);
    EXPECT_FALSE(physics().Raycast({40.0f + static_cast<float>(i) * 2, 10, 0}, Vector3::Down(), 20,
                                   Mask({"Default"})));
  }
}

// The same far down a list of thousands of colliders, most of them switched off as a track's
// pools keep theirs: moves spread over the list, one made while switched off, removals below.
TEST_F(PhysicsQueries, MovesAmongThousandsOfSwitchedOffCollidersAreSeen) {
  constexpr int kCount = 4200;
  std::vector<engine::BoxCollider*> pool;
  for (int i = 0; i < kCount; ++i)
    pool.push_back(
        MakeBox(world(), "Pooled", {60.0f + static_cast<float>(i) * 2, 3, 0}, {1, 1, 1}));
  auto at = [&](int i) { return pool[static_cast<size_t>(i)]; };
  for (int i = 0; i < kCount; ++i)
    if (i % 7 != 0) at(i)->gameObject().SetActive(false);
  StepFrames(1);
  const int moved[] = {63, 4095, 4097, 4102, 4193};  // 4097 is switched off
  for (int i : moved) at(i)->transform().SetPosition({-40, 3, 5.0f * static_cast<float>(i)});
  at(4097)->gameObject().SetActive(true);
  for (int i : {0, 7}) world().DestroyImmediate(at(i));
  for (int i : moved) {
    SCOPED_TRACE(i);
    auto there = physics().Raycast({-40, 10, 5.0f * static_cast<float>(i)}, Vector3::Down(), 20,
                                   Mask({"Default"}));
    ASSERT_TRUE(there);
    EXPECT_EQ(there->collider, at(i));
    EXPECT_FALSE(physics().Raycast({60.0f + static_cast<float>(i) * 2, 10, 0}, Vector3::Down(), 20,
                                   Mask({"Default"})));
  }
}

TEST_F(PhysicsQueries, BoundsFollowPositionRotationScaleAndCentre) {
  auto* box = MakeBox(world(), "Box", {1, 2, 3}, {2, 1, 1});
  box->SetCenter({0, 0.5f, 0});
  box->transform().SetLocalScale({1, 2, 1});
  engine::Bounds b = box->bounds();
  EXPECT_FLOAT_EQ(b.center.y, 3.0f);
  EXPECT_FLOAT_EQ(b.extents.x, 1.0f);
  EXPECT_FLOAT_EQ(b.extents.y, 1.0f);
  EXPECT_TRUE(b.Contains({1.5f, 3.9f, 3.2f}));
  EXPECT_FALSE(b.Contains({1.5f, 4.1f, 3.2f}));
  box->transform().SetEulerAngles({0, 90, 0});
  b = box->bounds();
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

TEST_F(PhysicsQueries, HitsOnABodyNameTheBodyAndItsChildCollider) {
  engine::Rigidbody* body = MakeBody(world(), "Crate", {10, 3, 0}, {1, 1, 1}, true);
  auto hit = physics().Raycast({10, 10, 0}, Vector3::Down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody(), body);
  EXPECT_FLOAT_EQ(hit->distance, 6.5f);
}

}  // namespace

// The nearest of many boxes, as a plain walk over every box finds it: rays along the axes (the
// game's probes and looks ahead) and slanted ones, in a crowd of boxes both while they are new
// to the broadphase and after steps have settled its trees.
TEST_F(PhysicsQueries, EveryRayFindsTheNearestOfACrowdOfBoxes) {
  engine::Random random(11);
  struct Placed {
    engine::BoxCollider* box;
    Vector3 min, max;
  };
  std::vector<Placed> crowd;
  for (int i = 0; i < 300; ++i) {
    const Vector3 centre{random.Range(-40.0f, 40.0f), random.Range(20.0f, 40.0f),
                         random.Range(-40.0f, 40.0f)};
    const Vector3 size{random.Range(0.2f, 6.0f), random.Range(0.2f, 3.0f),
                       random.Range(0.2f, 6.0f)};
    engine::BoxCollider* box = MakeBox(world(), "Crowd", centre, size);
    crowd.push_back({box, centre - size * 0.5f, centre + size * 0.5f});
  }
  // The distance along a ray to where it enters a box, or a negative number (also from inside:
  // a ray does not see the box it starts in).
  auto enterAt = [](Vector3 from, Vector3 dir, const Placed& p) {
    float enter = -1e9f, exit = 1e9f;
    for (int axis = 0; axis < 3; ++axis) {
      if (dir[axis] == 0) {
        if (from[axis] < p.min[axis] || from[axis] > p.max[axis]) return -1.0f;
        continue;
      }
      float t0 = (p.min[axis] - from[axis]) / dir[axis],
            t1 = (p.max[axis] - from[axis]) / dir[axis];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      exit = std::min(exit, t1);
    }
    return enter <= exit && enter >= 0 ? enter : -1.0f;
  };
  const Vector3 straight[] = {Vector3::Down(), Vector3::Up(),    Vector3::Forward(),
                              Vector3::Back(), Vector3::Right(), Vector3::Left()};
  for (int settled = 0; settled < 2; ++settled) {
    SCOPED_TRACE(settled ? "after steps" : "new to the broadphase");
    if (settled) StepFrames(10);
    int hits = 0;
    for (int ray = 0; ray < 400; ++ray) {
      // Most rays are aimed at a box of the crowd, from outside or from within.
      const Placed& aim = crowd[static_cast<size_t>(random.Range(0, 300))];
      const Vector3 target =
          aim.min +
          Vector3::Scale(aim.max - aim.min, {random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f),
                                             random.Range(0.0f, 1.0f)});
      Vector3 dir, from;
      if (ray % 2) {
        dir = straight[ray / 2 % 6];
        from = target - dir * random.Range(-2.0f, 20.0f);
      } else {
        from = {random.Range(-45.0f, 45.0f), random.Range(15.0f, 45.0f),
                random.Range(-45.0f, 45.0f)};
        dir = ray % 4 ? (target - from).Normalized()
                      : Vector3{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                random.Range(-1.0f, 1.0f)}
                            .Normalized();
      }
      const float length = ray % 3 ? 30.0f : PhysicsWorld::kUnlimited;
      const Placed* nearest = nullptr;
      float best = 0, second = 1e9f;
      for (const Placed& p : crowd) {
        const float d = enterAt(from, dir, p);
        if (d < 0 || d > length) continue;
        if (!nearest || d < best) {
          second = nearest ? best : second;
          nearest = &p;
          best = d;
        } else {
          second = std::min(second, d);
        }
      }
      auto hit = physics().Raycast(from, dir, length, Mask({"Default"}));
      SCOPED_TRACE(ray);
      if (!nearest) {
        EXPECT_FALSE(hit);
        continue;
      }
      ++hits;
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, best, 1e-3f);
      if (second - best > 1e-3f) {
        EXPECT_EQ(hit->collider, nearest->box);
      }
    }
    EXPECT_GT(hits, 200) << "the rays should mostly meet boxes";
  }
}
