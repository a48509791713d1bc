// Object names: a copy shares its original's name, a rename touches only the renamed object, and
// lookups by name and path work alike for short and long names.
#include <thread>

#include "WorldFixture.h"
#include "engine/Names.h"

namespace {

using engine::GameObject;
using engine::SharedName;
using testing_support::WorldFixture;

using Names = WorldFixture;

// Sharing is tested by address: equal text alone would not show that a copy uses the same string
// as its template.
TEST_F(Names, CopiesShareTheNameAndRenamesStayWithTheirObject) {
  // Around the length up to which a std::string keeps its text in place.
  const std::string cases[] = {"", "Coin", "ExactlyFifteen!", "SixteenLetters!!",
                               "A rather long name for a panel template with a timer bar"};
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    GameObject* holder = world().CreateObject("Holder");
    GameObject* tmpl = world().CreateTemplate(name);
    world().CreateObject(name + " child", tmpl);
    GameObject* copy = world().Instantiate(*tmpl, holder);
    EXPECT_EQ(copy->name(), name);
    EXPECT_EQ(&copy->name(), &tmpl->name());
    // An ASSERT, because GetChild(0) below needs the child to exist.
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(&copy->GetChild(0)->name(), &tmpl->GetChild(0)->name());

    // The rename must give the copy a different string. Changing the shared one in place would
    // rename the template too.
    copy->SetName(name + " (moved)");
    EXPECT_EQ(copy->name(), name + " (moved)");
    EXPECT_EQ(tmpl->name(), name);
    EXPECT_EQ(holder->FindDeep(name + " (moved)"), copy);
    EXPECT_EQ(holder->FindDeep(name), nullptr);
    // Takes the copy along with it, so the next case starts with an empty holder.
    world().DestroyImmediate(holder);
  }
}

TEST_F(Names, PathsOfLongNamesAreFound) {
  GameObject* root = world().CreateObject("PanelContainerForRunningItems");
  GameObject* row = world().CreateObject("PanelShowUseItemMagnet", root);
  GameObject* bar = world().CreateObject("RunTime", row);
  EXPECT_EQ(world().Find("PanelContainerForRunningItems/PanelShowUseItemMagnet/RunTime"), bar);
  EXPECT_EQ(root->Find("PanelShowUseItemMagnet"), row);
  // One letter short of the row's name: a lookup must compare whole names, not prefixes.
  EXPECT_EQ(root->Find("PanelShowUseItemMagne"), nullptr);
}

// Each thread writes only its own slot of seen, and the slots are read after join, so no lock is
// needed. The SharedName temporaries are gone by then, so the text has to outlive them.
TEST(SharedNames, OneTextIsKeptOnceAcrossThreads) {
  constexpr int kThreads = 4;
  const std::string* seen[kThreads] = {};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&seen, i] { seen[i] = &SharedName("Kept by every thread alike").str(); });
  for (std::thread& t : threads) t.join();
  for (int i = 1; i < kThreads; ++i) EXPECT_EQ(seen[i], seen[0]);
  EXPECT_EQ(*seen[0], "Kept by every thread alike");
  EXPECT_EQ(&SharedName("").str(), &SharedName().str());
}

}  // namespace
