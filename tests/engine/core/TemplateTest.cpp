// Templates and copies: deep copies whose inner references point into the copy, placement of
// copies, and templates that never take part in the scene.
#include "WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using testing_support::WorldFixture;

// Builds a small template with a child, a script on each and references both into the template and
// out to the scene, then copies it in several ways. A copy must be self-contained: references to
// parts of the source lead to the matching parts of the copy, while references to other objects
// keep their target. The fixture constructor sets up the tree that all the tests share. They then
// look at activation, placement, copying from a live object, and references whose target has been
// destroyed.
class Linker : public engine::Script<Linker> {
 public:
  Ref<GameObject> inner;       // points into the template
  Ref<Linker> innerComponent;  // a component inside the template
  Ref<GameObject> outer;       // points to a scene object outside
  std::vector<Ref<GameObject>> list;
  int value = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

class Templates : public WorldFixture {
 protected:
  Templates() {
    scenery = world().CreateObject("Scenery");
    tmpl = world().CreateTemplate("Coin");
    wheel = world().CreateObject("Wheel", tmpl);
    auto* wheelLinker = wheel->AddComponent<Linker>();
    linker = tmpl->AddComponent<Linker>();
    linker->inner = wheel;
    linker->innerComponent = wheelLinker;
    linker->outer = scenery;
    // One inner and one outer target in the same list, so a copy has to decide for each element
    // whether to redirect it.
    linker->list = {wheel, scenery};
    linker->value = 42;
  }
  GameObject* scenery;
  GameObject* tmpl;
  GameObject* wheel;
  Linker* linker;
};

TEST_F(Templates, ACopyRedirectsInnerReferencesAndKeepsOuterOnes) {
  GameObject* copy = world().Instantiate(*tmpl);
  auto* c = copy->GetComponent<Linker>();
  ASSERT_NE(c, nullptr);
  GameObject* copiedWheel = copy->Find("Wheel");
  ASSERT_NE(copiedWheel, nullptr);
  EXPECT_NE(copiedWheel, wheel);
  EXPECT_EQ(c->inner.get(), copiedWheel);
  EXPECT_EQ(c->innerComponent.get(), copiedWheel->GetComponent<Linker>());
  EXPECT_EQ(c->outer.get(), scenery);
  ASSERT_EQ(c->list.size(), 2u);
  EXPECT_EQ(c->list[0].get(), copiedWheel);
  EXPECT_EQ(c->list[1].get(), scenery);
  EXPECT_EQ(c->value, 42);
  // The template itself is untouched.
  EXPECT_EQ(linker->inner.get(), wheel);
}

TEST_F(Templates, TemplatesNeverJoinTheSceneButTheirCopiesDo) {
  StepFrames(2);
  EXPECT_FALSE(tmpl->activeInHierarchy());
  EXPECT_TRUE(tmpl->isTemplate());
  EXPECT_EQ(linker->awakes, 0);
  GameObject* copy = world().Instantiate(*tmpl);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(copy->isTemplate());
  // No frame is stepped after Instantiate, so Awake must have run by the time it returns, on the
  // child's script as well.
  EXPECT_EQ(copy->GetComponent<Linker>()->awakes, 1);
  EXPECT_EQ(copy->Find("Wheel")->GetComponent<Linker>()->awakes, 1);
  EXPECT_EQ(world().FindTemplate("Coin"), tmpl);
}

TEST_F(Templates, CopiesArePlacedAtTheGivenPlaceOrUnderTheParent) {
  wheel->transform().SetLocalPosition({0, 1, 0});
  GameObject* placed = world().Instantiate(*tmpl, {3, 0, 7}, Quaternion::Euler(0, 90, 0));
  EXPECT_NEAR(placed->transform().position().z, 7, 1e-5);
  // The turn about the y axis leaves the wheel's offset (0, 1, 0) as it is, so it ends at (3, 1,
  // 7).
  Vector3 wheelPos = placed->Find("Wheel")->transform().position();
  EXPECT_NEAR(wheelPos.x, 3, 1e-5);
  EXPECT_NEAR(wheelPos.y, 1, 1e-5);

  GameObject* holder = world().CreateObject("Holder");
  holder->transform().SetPosition({0, 0, 100});
  tmpl->transform().SetLocalPosition({1, 0, 0});
  // Under a parent the template's own local position is kept: (1, 0, 0) below a holder at (0, 0,
  // 100) gives (1, 0, 100) in the world.
  GameObject* child = world().Instantiate(*tmpl, holder);
  EXPECT_EQ(child->parent(), holder);
  EXPECT_NEAR(child->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(child->transform().position().z, 100, 1e-5);
}

TEST_F(Templates, CopyingALiveObjectWorksTheSameWay) {
  GameObject* row = world().Instantiate(*tmpl, scenery);
  auto* rowLinker = row->GetComponent<Linker>();
  rowLinker->value = 7;
  // Given a component, Instantiate copies the whole object it sits on and returns the copy's
  // matching component. The value 7 shows that the live state is copied, not the template's 42.
  Linker* second = world().Instantiate(*rowLinker, scenery);
  EXPECT_EQ(second->value, 7);
  EXPECT_EQ(second->inner.get(), second->gameObject().Find("Wheel"));
  // The parent is not part of the copied tree, so the reference to it is left alone.
  EXPECT_EQ(second->outer.get(), scenery);
  EXPECT_EQ(scenery->childCount(), 2u);
}

TEST_F(Templates, RefsReadNullOnceTheirTargetIsDestroyed) {
  GameObject* copy = world().Instantiate(*tmpl);
  Ref<Linker> ref = copy->GetComponent<Linker>();
  Ref<GameObject> wheelRef = copy->Find("Wheel");
  // The child goes with its parent at once, so both references read null without a frame in
  // between.
  world().DestroyImmediate(copy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(wheelRef);
  EXPECT_EQ(wheelRef.get(), nullptr);
}

}  // namespace
