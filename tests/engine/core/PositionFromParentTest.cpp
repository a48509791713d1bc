// Where an object lies, made from its parent's world values: the same bits as the transform's
// own world values, for moved, turned, scaled and carried parents.

#include "WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing_support::WorldFixture;

using engine::SameBits;

struct Level {
  Vector3 position;
  Vector3 euler;
  Vector3 scale{1, 1, 1};
};

struct TreeCase {
  const char* name;
  Level root, pool, block, item;
  bool poolCarries;  // the middle object carries what lies below it
};

class FromParent : public WorldFixture {
 protected:
  // Reads the placed values first, while the item's own world values are still to be made.
  void ExpectSame(GameObject* item, const char* name, const char* when) {
    const engine::Transform& t = item->transform();
    const Vector3 position = t.PositionFromParent();
    const Quaternion rotation = t.RotationFromParent();
    EXPECT_TRUE(SameBits(position, t.position())) << name << ", " << when;
    EXPECT_TRUE(SameBits(rotation, t.rotation())) << name << ", " << when;
  }
};

void Place(GameObject* o, const Level& l) {
  o->transform().SetLocalPosition(l.position);
  o->transform().SetLocalEulerAngles(l.euler);
  o->transform().SetLocalScale(l.scale);
}

TEST_F(FromParent, ThePositionAndRotationAreTheTransformsOwnBitForBit) {
  const TreeCase cases[] = {
      {"translations only",
       {{0, 0, 0}, {}},
       {{0, 0, -33.7f}, {}},
       {{0, 0, 12.25f}, {}},
       {{1.5f, 0.8f, -3.1f}, {}},
       false},
      {"a carried track",
       {{0, -1, 0}, {}},
       {{0, 0, -61.9f}, {}},
       {{0, 0, 45.3f}, {}},
       {{-2.1f, 1, 7.7f}, {0, 45, 0}},
       true},
      {"negative zeros",
       {{-0.0f, -0.0f, -0.0f}, {}},
       {{-0.0f, -1.5f, -2}, {}},
       {{0, -0.0f, -0.0f}, {}},
       {{-0.0f, -0.0f, -0.0f}, {}},
       true},
      {"turned and scaled above",
       {{3, 2, 1}, {10, 20, 30}, {2, 2, 2}},
       {{0, 0, 5}, {0, 180, 0}},
       {{1, 0, 2}, {0, 0, 0}, {1, 3, 0.5f}},
       {{0.3f, 0.7f, 1.9f}, {5, 0, 0}},
       false},
      {"far along the track",
       {{0, 0, 0}, {}},
       {{0, 0, 1e6f}, {}},
       {{0, 0, -999999.9f}, {}},
       {{0.1f, 0.1f, 0.1f}, {}},
       true},
  };
  for (const TreeCase& c : cases) {
    GameObject* root = world().CreateObject("Root");
    GameObject* pool = world().CreateObject("Pool", root);
    GameObject* block = world().CreateObject("Block", pool);
    GameObject* item = world().CreateObject("Item", block);
    Place(root, c.root);
    Place(pool, c.pool);
    Place(block, c.block);
    Place(item, c.item);
    pool->transform().SetCarrier(c.poolCarries);
    ExpectSame(item, c.name, "as built");
    ExpectSame(block, c.name, "the block, as built");
    ExpectSame(pool, c.name, "the pool, as built");
    ExpectSame(root, c.name, "the root");
    // The track slides: the item's world values are stale until asked.
    for (int step = 0; step < 3; ++step) {
      Vector3 p = pool->transform().localPosition();
      p.z -= 0.37f;
      pool->transform().SetLocalPosition(p);
      ExpectSame(item, c.name, "after a slide");
    }
    root->transform().SetLocalEulerAngles({0, 90, 0});
    ExpectSame(item, c.name, "after the root turned");
    world().Destroy(root);
    StepFrames(1);
  }
}

}  // namespace
