// Finding components by type: whatever the cast keeps from earlier lookups, every answer is the
// one dynamic_cast gives, also through a second base and for more classes than it keeps.
#include <utility>

#include "WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// A second base, as the pointer handlers are: the component's part of that type lies away from
// its start.
struct Marked {
  virtual ~Marked() = default;
  int mark = 7;
};
struct Plain : engine::Script<Plain> {};
struct Derived : engine::Script<Derived, Plain> {};
struct WithMark : engine::Script<WithMark>, Marked {};
struct Unused : engine::Script<Unused> {};
template <int N>
struct Many : engine::Script<Many<N>> {};
template <int... N>
void AddMany(engine::GameObject& o, std::integer_sequence<int, N...>) {
  (o.AddComponent<Many<N>>(), ...);
}

TEST_F(WorldFixture, FindingAComponentByTypeGivesWhatTheStandardCastGives) {
  engine::GameObject* o = world().CreateObject("Holder");
  o->AddComponent<Plain>();
  o->AddComponent<Derived>();
  o->AddComponent<WithMark>();
  // More classes than the cast keeps for one wanted type, so that it must forget some.
  AddMany(*o, std::make_integer_sequence<int, 40>{});
  // Several rounds: the first finds the answers, the later ones read what was kept.
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : o->components()) {
      engine::Component* p = c.get();
      EXPECT_EQ(engine::ComponentCast<Plain>(p), dynamic_cast<Plain*>(p)) << round;
      EXPECT_EQ(engine::ComponentCast<Derived>(p), dynamic_cast<Derived*>(p)) << round;
      EXPECT_EQ(engine::ComponentCast<Marked>(p), dynamic_cast<Marked*>(p)) << round;
      EXPECT_EQ(engine::ComponentCast<Many<39>>(p), dynamic_cast<Many<39>*>(p)) << round;
    }
    EXPECT_EQ(o->GetComponent<Plain>(), dynamic_cast<Plain*>(o->components()[0].get()));
    EXPECT_EQ(o->GetComponent<Derived>(), dynamic_cast<Derived*>(o->components()[1].get()));
    Marked* mark = o->GetComponent<Marked>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->mark, 7);
    EXPECT_EQ(o->GetComponents<Plain>().size(), 2u);
    EXPECT_EQ(o->GetComponent<Unused>(), nullptr);
  }
}

}  // namespace
