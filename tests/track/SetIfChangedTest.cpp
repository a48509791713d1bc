// Setters that leave an unchanged transform alone: an equal value (bit for bit) marks nothing,
// any other value is stored as the plain setter stores it.
#include "GameFixture.h"
#include "track/SetIfChanged.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing_support::GameFixture;

class SetIfChangedTest : public GameFixture {
 protected:
  // An object under a turned, scaled and moved parent, and its twin set by the plain setters.
  SetIfChangedTest() {
    GameObject* parent = world().CreateObject("Parent");
    parent->transform().SetLocalPosition({1, -2, 3.5f});
    parent->transform().SetLocalEulerAngles({0, 33, 10});
    parent->transform().SetLocalScale({1, 2, 0.5f});
    object = world().CreateObject("Object", parent);
    twin = world().CreateObject("Twin", parent);
  }
  GameObject* object;
  GameObject* twin;
};

TEST_F(SetIfChangedTest, AWorldPlacementIsStoredAsThePlainSetterStoresItAndNotAgain) {
  const Vector3 points[] = {{0, 0, 0}, {4.25f, -1, 7}, {-0.0f, 0, -0.0f}, {1e5f, 3, -2}};
  const Vector3 angles[] = {{0, 0, 0}, {0, 90, 0}, {12, 250, -7}};
  for (const Vector3& p : points)
    for (const Vector3& e : angles) {
      const Quaternion q = Quaternion::Euler(e);
      twin->transform().SetPosition(p);
      twin->transform().SetRotation(q);
      SetPositionIfChanged(object->transform(), p);
      SetRotationIfChanged(object->transform(), q);
      EXPECT_TRUE(SameBits(object->transform().localPosition(), twin->transform().localPosition()));
      EXPECT_TRUE(SameBits(object->transform().localRotation(), twin->transform().localRotation()));
      const uint64_t version = object->transform().version();
      SetPositionIfChanged(object->transform(), p);
      SetRotationIfChanged(object->transform(), q);
      EXPECT_EQ(object->transform().version(), version) << "the same placement again";
    }
}

TEST_F(SetIfChangedTest, LocalValuesAreSetOnlyWhenTheirBitsDiffer) {
  struct Case {
    Vector3 held, set;
    bool marks;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, false},
      {{1, 2, 3}, {1, 2, 3.0000002f}, true},
      {{0, 0, 0}, {-0.0f, 0, 0}, true},  // equal as numbers, not as bits
      {{-0.0f, 5, 0}, {-0.0f, 5, 0}, false},
  };
  for (const Case& c : cases) {
    engine::Transform& t = object->transform();
    t.SetLocalPosition(c.held);
    t.SetLocalScale(c.held);
    const uint64_t version = t.version();
    SetLocalPositionIfChanged(t, c.set);
    EXPECT_EQ(t.version() != version, c.marks);
    const uint64_t afterPosition = t.version();
    SetLocalScaleIfChanged(t, c.set);
    EXPECT_EQ(t.version() != afterPosition, c.marks);
    EXPECT_TRUE(SameBits(t.localPosition(), c.set));
    EXPECT_TRUE(SameBits(t.localScale(), c.set));
  }
}

}  // namespace
