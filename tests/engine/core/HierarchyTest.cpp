// The object tree: transforms, re-parenting, lookups by name and path, component searches and
// activity in the hierarchy.
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing_support::WorldFixture;

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// A turned root, a block moved under it, a turned piece on the block, and another turned root.
struct Chain {
  GameObject* root;
  GameObject* block;
  GameObject* piece;
  GameObject* other;
};
Chain BuildChain(engine::World& world) {
  Chain c{};
  c.root = world.CreateObject("Root");
  c.block = world.CreateObject("Block", c.root);
  c.piece = world.CreateObject("Piece", c.block);
  c.other = world.CreateObject("Other");
  c.root->transform().SetLocalEulerAngles({0, 30, 0});
  c.block->transform().SetLocalPosition({1, 2, 40});
  c.piece->transform().SetLocalPosition({0.3f, 0.7f, -2.1f});
  c.piece->transform().SetLocalEulerAngles({10, 0, 5});
  c.other->transform().SetLocalEulerAngles({0, 0, 45});
  return c;
}

// The object's cached world placement must be, to the bit, what the chain of local values gives
// when evaluated from scratch, root first (the physics' rounding depends on it).
void ExpectFreshPlacement(const GameObject& object, const char* what) {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = &object; o; o = o->parent()) chain.insert(chain.begin(), o);
  engine::Matrix4x4 matrix;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
  for (size_t i = 0; i < chain.size(); ++i) {
    const engine::Transform& t = chain[i]->transform();
    const engine::Matrix4x4 local =
        engine::Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    matrix = i == 0 ? local : matrix * local;
    rotation = (i == 0 ? t.localRotation() : rotation * t.localRotation()).Normalized();
    scale = Vector3::Scale(scale, t.localScale());
  }
  const engine::Transform& t = object.transform();
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      EXPECT_EQ(std::bit_cast<uint32_t>(t.localToWorldMatrix().m[c][r]),
                std::bit_cast<uint32_t>(matrix.m[c][r]))
          << what << ", m[" << c << "][" << r << "]";
  EXPECT_EQ(t.rotation(), rotation) << what;
  EXPECT_EQ(t.lossyScale(), scale) << what;
}

TEST_F(WorldFixture, WorldPlacementComposesParentAndChild) {
  GameObject* parent = world().CreateObject("P");
  GameObject* child = world().CreateObject("C", parent);
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({0, 0, 1});
  // Forward of a parent turned 90 degrees about y is +x; scaled by 2.
  ExpectNear(child->transform().position(), {12, 0, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});
  child->transform().SetPosition({10, 4, 0});
  ExpectNear(child->transform().localPosition(), {0, 2, 0});
  ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(WorldFixture, ReparentingKeepsOrDropsTheWorldPlacement) {
  GameObject* a = world().CreateObject("A");
  GameObject* b = world().CreateObject("B");
  b->transform().SetPosition({0, 0, 50});
  GameObject* c = world().CreateObject("C", a);
  c->transform().SetLocalPosition({1, 2, 3});

  c->SetParent(b, true);
  ExpectNear(c->transform().position(), {1, 2, 3});
  ExpectNear(c->transform().localPosition(), {1, 2, -47});

  c->SetParent(a, false);
  ExpectNear(c->transform().localPosition(), {1, 2, -47});
  c->SetParent(nullptr);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_NE(world().Find("C"), nullptr);
  // No cycles: an object cannot go under its own descendant.
  c->SetParent(a);
  a->SetParent(c);
  EXPECT_EQ(c->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
}

// World placement is cached between changes; after any change it must be, to the bit, what the
// chain of local values gives when evaluated from scratch (the physics' rounding depends on it).
TEST_F(WorldFixture, CachedWorldPlacementMatchesAFreshOneAfterEveryChange) {
  const Chain chain = BuildChain(world());
  GameObject *root = chain.root, *block = chain.block, *piece = chain.piece, *other = chain.other;
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"the block moves",
       [&] {
         block->transform().SetLocalPosition({1, 2, 39.7f});
       }},
      {"the piece moves",
       [&] {
         piece->transform().SetLocalPosition({0.1f, 0.7f, -2.1f});
       }},
      {"the root turns",
       [&] {
         root->transform().SetLocalEulerAngles({0, 31, 0});
       }},
      {"the piece turns",
       [&] {
         piece->transform().SetLocalEulerAngles({12, 0, 5});
       }},
      {"the block grows",
       [&] {
         block->transform().SetLocalScale({1, 1.5f, 1});
       }},
      {"the piece leaves for the root", [&] { piece->SetParent(nullptr, false); }},
      {"the piece goes under another", [&] { piece->SetParent(other, false); }},
      {"the piece comes back", [&] { piece->SetParent(block, false); }},
      // A carrier's moves reach what it carries only when that is read.
      {"the root carries and moves",
       [&] {
         root->transform().SetCarrier(true);
         root->transform().SetLocalPosition({0, 0, -3});
       }},
      {"the carrier moves again",
       [&] {
         root->transform().SetLocalPosition({0, 0, -3.3f});
       }},
      {"the carrier turns",
       [&] {
         root->transform().SetLocalEulerAngles({0, 32, 0});
       }},
      {"the block moves under the carrier",
       [&] {
         block->transform().SetLocalPosition({1, 2, 38.9f});
       }},
      {"the piece leaves the carrier", [&] { piece->SetParent(other, false); }},
      {"the carrier moves without the piece",
       [&] {
         root->transform().SetLocalPosition({0, 0, -3.6f});
       }},
      {"the piece comes back under the carrier", [&] { piece->SetParent(block, false); }},
      {"the carrier moves and stops carrying",
       [&] {
         root->transform().SetLocalPosition({0, 0, -4});
         root->transform().SetCarrier(false);
       }},
      {"the block moves again",
       [&] {
         block->transform().SetLocalPosition({1, 2, 39.4f});
       }},
  };
  for (const Change& change : changes) {
    piece->transform().position();  // the cache as it stood before the change
    change.apply();
    ExpectFreshPlacement(*piece, change.what);
  }
}

// A transform that only moved (itself or through its parents) keeps its world rotation and scale
// bit for bit, and says so through its turn stamp; anything that may turn or scale it gives it a
// new stamp. Moves through non-finite places, whose products are not plain moves, count as turns.
TEST_F(WorldFixture, TurnStampChangesOnlyWithTurnsAndScales) {
  const Chain chain = BuildChain(world());
  GameObject *root = chain.root, *block = chain.block, *piece = chain.piece, *other = chain.other;
  const float inf = std::numeric_limits<float>::infinity();
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool turns;  // whether the piece's stamp must change
  };
  const Change changes[] = {
      {"the block moves",
       [&] {
         block->transform().SetLocalPosition({1, 2, 39.7f});
       },
       false},
      {"the piece moves",
       [&] {
         piece->transform().SetLocalPosition({0.1f, 0.7f, -2.1f});
       },
       false},
      {"the root moves",
       [&] {
         root->transform().SetLocalPosition({0, -3, 0});
       },
       false},
      {"the block turns",
       [&] {
         block->transform().SetLocalEulerAngles({0, 5, 0});
       },
       true},
      {"the root grows",
       [&] {
         root->transform().SetLocalScale({2, 2, 2});
       },
       true},
      {"the piece turns",
       [&] {
         piece->transform().SetLocalEulerAngles({12, 0, 5});
       },
       true},
      {"the block goes to infinity",
       [&] {
         block->transform().SetLocalPosition({inf, 0, 0});
       },
       true},
      {"the block comes back",
       [&] {
         block->transform().SetLocalPosition({1, 2, 39});
       },
       true},
      {"the block moves once more",
       [&] {
         block->transform().SetLocalPosition({1, 2, 38});
       },
       false},
      {"the piece goes under another", [&] { piece->SetParent(other, false); }, true},
      {"the piece leaves for the root", [&] { piece->SetParent(nullptr, false); }, true},
      {"the piece moves at the root",
       [&] {
         piece->transform().SetLocalPosition({4, 0, 0});
       },
       false},
  };
  for (const Change& change : changes) {
    const uint64_t before = piece->transform().turnStamp();
    const Quaternion rotation = piece->transform().rotation();
    const Vector3 scale = piece->transform().lossyScale();
    change.apply();
    ExpectFreshPlacement(*piece, change.what);
    EXPECT_EQ(piece->transform().turnStamp() != before, change.turns) << change.what;
    if (!change.turns) {
      EXPECT_EQ(piece->transform().rotation(), rotation) << change.what;
      EXPECT_EQ(piece->transform().lossyScale(), scale) << change.what;
    }
  }
}

// A read makes the stale levels above the object, however deep the chain under a carrier and
// whichever level is read first; what it makes must still be, to the bit, what the chain of
// local values gives when evaluated from scratch.
TEST_F(WorldFixture, DeepChainsUnderACarrierMatchAFreshPlacementAtEveryLevel) {
  for (int depth : {1, 2, 15, 16, 17, 40}) {
    GameObject* carrier = world().CreateObject("Carrier");
    carrier->transform().SetLocalEulerAngles({0, 20, 0});
    carrier->transform().SetCarrier(true);
    std::vector<GameObject*> levels;
    GameObject* parent = carrier;
    for (int i = 0; i < depth; ++i) {
      parent = world().CreateObject("Level", parent);
      parent->transform().SetLocalPosition({0.1f * static_cast<float>(i), 0.3f, -1.7f});
      parent->transform().SetLocalEulerAngles({3.0f * static_cast<float>(i), 7, 1});
      levels.push_back(parent);
    }
    GameObject* leaf = levels.back();
    GameObject* middle = levels[levels.size() / 2];
    struct Change {
      const char* what;
      std::function<void()> apply;
      bool leafFirst;
    };
    const Change changes[] = {
        {"the carrier moves",
         [&] {
           carrier->transform().SetLocalPosition({0, 0, -0.37f});
         },
         true},
        {"the carrier moves again",
         [&] {
           carrier->transform().SetLocalPosition({0, 0, -0.74f});
         },
         false},
        {"a middle level moves and the carrier too",
         [&] {
           middle->transform().SetLocalPosition({0.2f, 0.1f, 0.9f});
           carrier->transform().SetLocalPosition({0, 0, -1.11f});
         },
         true},
        {"the carrier turns",
         [&] {
           carrier->transform().SetLocalEulerAngles({0, 21, 0});
         },
         false},
        {"the leaf grows",
         [&] {
           leaf->transform().SetLocalScale({1, 2, 1});
         },
         true},
        {"the carrier stops carrying and moves",
         [&] {
           carrier->transform().SetCarrier(false);
           carrier->transform().SetLocalPosition({0, 0, -1.48f});
         },
         false},
    };
    for (const Change& change : changes) {
      change.apply();
      const std::string what = std::string(change.what) + ", depth " + std::to_string(depth);
      if (change.leafFirst) ExpectFreshPlacement(*leaf, what.c_str());
      ExpectFreshPlacement(*middle, what.c_str());
      ExpectFreshPlacement(*leaf, what.c_str());
    }
    world().Destroy(carrier);
  }
}

TEST_F(WorldFixture, EulerAnglesRoundTrip) {
  for (Vector3 e :
       {Vector3{30, 45, 60}, Vector3{0, 270, 0}, Vector3{350, 10, 5}, Vector3{80, 200, 300}}) {
    Vector3 back = Quaternion::Euler(e).EulerAngles();
    Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
    EXPECT_LT(Quaternion::Angle(q1, q2), 0.05f) << e.x << " " << e.y << " " << e.z;
  }
  // Yaw is applied last: it turns forward without tilting.
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), {0, -1, 0});
}

TEST_F(WorldFixture, FindByNameAndPathAndDepthFirst) {
  // Root
  //   Early
  //     Deep -> Target (grandchild in the earlier branch)
  //   Target (a later sibling)
  GameObject* root = world().CreateObject("Root");
  GameObject* early = world().CreateObject("Early", root);
  GameObject* deep = world().CreateObject("Deep", early);
  GameObject* grandchild = world().CreateObject("Target", deep);
  GameObject* sibling = world().CreateObject("Target", root);

  EXPECT_EQ(root->FindDeep("Target"), grandchild);
  EXPECT_EQ(root->Find("Target"), sibling);  // a direct child by name
  EXPECT_EQ(root->Find("Early/Deep/Target"), grandchild);
  EXPECT_EQ(root->Find("Early/Missing"), nullptr);
  EXPECT_EQ(world().Find("Root/Early/Deep"), deep);
  EXPECT_EQ(root->FindDeep("Root"), nullptr);  // descendants only
  EXPECT_EQ(sibling->GetSiblingIndex(), 1u);
  sibling->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), sibling);
}

class Marker : public engine::Script<Marker> {};
class Other : public engine::Script<Other> {};

TEST_F(WorldFixture, ComponentsByTypeOnTheObjectItsChildrenAndItsParents) {
  GameObject* root = world().CreateObject("Root");
  GameObject* mid = world().CreateObject("Mid", root);
  GameObject* leaf = world().CreateObject("Leaf", mid);
  auto* rootMarker = root->AddComponent<Marker>();
  auto* leafMarker = leaf->AddComponent<Marker>();
  mid->AddComponent<Other>();

  EXPECT_EQ(root->GetComponent<Other>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Other>(), mid->GetComponent<Other>());
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), leafMarker);
  EXPECT_EQ(mid->GetComponentInParent<Marker>(), rootMarker);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_EQ(world().FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(WorldFixture, LayersAreNamed) {
  engine::Layers::Define(8, "PXR-Hero");
  EXPECT_EQ(engine::Layers::NameToLayer("PXR-Hero"), 8);
  EXPECT_EQ(engine::Layers::NameToLayer("Nope"), -1);
  EXPECT_EQ(engine::Layers::GetMask({"Default", "PXR-Hero", "Nope"}), (1u << 0) | (1u << 8));
  EXPECT_EQ(engine::Layers::LayerToName(8), "PXR-Hero");
}

}  // namespace
