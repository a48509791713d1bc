// The pickups' content in the game's own scenes: a model for every pickup kind, the power-up
// models on the character's parts, the hoverboard and the spare board, the timer bars with their
// icons on the run screen, the coin trail at the height of a flight, and the track's pickups, the
// bonus road's way in under every sinking platform and its reward boxes.
#include <set>

#include "GameFixture.h"
#include "content/ItemContent.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "floor/Modules.h"
#include "hero/CheckUseSkis.h"
#include "hero/HeroController.h"
#include "hero/HighItemsController.h"
#include "hero/ItemInformation.h"
#include "hero/PanelShowUseItem.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;

class ItemContent : public testing_support::GameFixture {
 protected:
  // Takes the game from loading to a running state and leaves the hero's controller in the member
  // the tests use. The loading and the start go through the real main scene, so later lines can
  // rely on the objects in Modules.
  void StartRun() {
    LoadMainScene();
    // A failed ASSERT inside LoadMainScene leaves only that function, so the failure has to be
    // asked for here before the scene is used.
    if (HasFatalFailure()) return;
    Modules::gameGuide = "NO";
    Modules::totalHeadStart = Modules::totalScoreBooster = 0;
    PageMainGame::Main()->ClickPlayGame(false);
    // The limit of 900 frames turns a run that never starts into a failure of the next line
    // instead of an endless loop.
    for (int i = 0; i < 900 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    hero = Modules::mainCharacter->GetComponent<HeroController>();
  }
  // Counts the object itself and its descendants: a mesh with two meshed children gives 3, and a
  // bare object gives 0.
  static int Meshes(const GameObject& o) {
    int n = o.GetComponent<engine::MeshRenderer>() ? 1 : 0;
    for (size_t i = 0; i < o.childCount(); ++i) n += Meshes(*o.GetChild(i));
    return n;
  }
  HeroController* hero = nullptr;
};

TEST_F(ItemContent, EveryPickupKindTheTrackPlacesHasAModel) {
  // Walks the enum by value, so it depends on the order of TypeItems: a kind inserted between key
  // and boxBonus is tested without further work, one added outside that range is not.
  for (int k = static_cast<int>(TypeItems::key); k <= static_cast<int>(TypeItems::boxBonus); ++k) {
    const auto kind = static_cast<TypeItems>(k);
    if (kind == TypeItems::missions || kind == TypeItems::challenge ||
        kind == TypeItems::nextGate || kind == TypeItems::roadBonus)
      continue;  // tokens show their mission's or letter's model; markers and the way in are unseen
    SCOPED_TRACE(k);
    // Each kind gets a new object, so that meshes built for an earlier kind cannot be counted for
    // this one.
    GameObject* item = world().CreateObject("Item");
    content::BuildPickupModel(world(), *item, kind);
    EXPECT_GT(Meshes(*item), 0);
  }
  EXPECT_EQ(content::PickupKind("hoverbike"), TypeItems::hoverbike);
  EXPECT_EQ(content::PickupKind("boxBonus"), TypeItems::boxBonus);
}

TEST_F(ItemContent, ThePowerUpModelsHangOnTheCharactersPartsAndTheirBarsShowIcons) {
  StartRun();
  struct Case {
    TypeItems kind;
    const char* model;
    const char* part;
  } cases[] = {{TypeItems::sneaker, "ShoeLeft", "LegL"},
               {TypeItems::sneaker, "ShoeRight", "LegR"},
               {TypeItems::magnet, "Magnet", "ArmR"},
               {TypeItems::jetpack, "Rocket", "Hips"}};
  GameObject& h = hero->gameObject();
  // Four cases but three kinds: the sneaker has a model for each leg and is therefore started
  // twice.
  for (const Case& c : cases) hero->RunFunctionItem(c.kind, 0, false);
  StepFrames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    GameObject* model = Modules::GetChildGameObject(&h, c.model);
    ASSERT_NE(model, nullptr);
    // The lookup above searches by name below the whole hero, so only the parent's name shows that
    // the model hangs on the right part.
    EXPECT_EQ(model->parent()->name(), c.part);
    EXPECT_GT(Meshes(*model), 0);
  }
  const auto panels = PanelShowUseItem::Panels();
  // One bar for each running kind. The sneaker's second start must not have opened a fourth.
  ASSERT_EQ(panels.size(), 3u);
  for (PanelShowUseItem* p : panels)
    EXPECT_TRUE(p->gameObject().Find("Icon")->GetComponent<engine::ui::Image>()->hasSprite());
}

TEST_F(ItemContent, TheTrailOfAFlightLiesAtTheHeightOfTheHerosBody) {
  StartRun();
  auto* trail = Modules::poolOthers->GetComponent<HighItemsController>();
  ASSERT_GE(trail->listCoins.size(), 20u);
  ASSERT_FALSE(trail->listItems.empty());
  hero->RunFunctionItem(TypeItems::jetpack, 0, false);
  // Gives the hero time to climb. The next line then confirms that the flight is still on, since
  // his height would otherwise say nothing about the trail.
  StepSeconds(4.0);
  ASSERT_TRUE(Modules::useRocket);
  const float body = hero->myCollider->transform().position().y;
  int shown = 0;
  for (const ObjectRef& c : trail->listCoins)
    if (c->activeInHierarchy()) {
      EXPECT_NEAR(c->transform().position().y, body, 0.5f);
      // A coin object can be active while its first child is hidden, so only coins with that child
      // active count as visible. The total also keeps the loop from passing when no coin was
      // active.
      shown += c->GetChild(0)->activeSelf() ? 1 : 0;
    }
  EXPECT_GT(shown, 0) << "the trail's coins come into view ahead";
}

TEST_F(ItemContent, TheHoverboardRidesUnderTheFeetAndTheSpareLeavesTheBack) {
  StartRun();
  auto* spare = hero->gameObject().GetComponent<CheckUseSkis>();
  ASSERT_NE(spare, nullptr);
  Modules::totalSkis = 2;
  // The stock is set directly, so frames have to pass before its effect on the spare board can be
  // read.
  StepFrames(2);
  EXPECT_TRUE(spare->meshShowSkis->activeSelf());
  hero->UseSkis();
  StepFrames(2);
  ASSERT_TRUE(Modules::useSkis);
  ASSERT_NE(hero->skisNow.get(), nullptr);
  // The ridden board must hang on the bone that the spare's component names, so that it moves with
  // that bone.
  EXPECT_EQ(hero->skisNow->parent(), spare->boneControllSkis.get());
  EXPECT_FALSE(spare->meshShowSkis->activeSelf());
}

// Reads the track's data without starting a run, so it covers blocks that a single run might never
// place.
TEST_F(ItemContent, TheTrackHoldsPickupsTheWayIntoTheBonusRoadAndItsRewardBoxes) {
  const content::TrackSpec spec = content::LoadTrackSpec();
  std::set<std::string> kinds;
  int platforms = 0, ways = 0;
  for (const content::BlockSpec& b : spec.blocks) {
    for (const content::TrackObjectSpec& o : b.objects) {
      if (o.kind == "platform") {
        ++platforms;
        // Lane and z must match exactly, so both entries need the same z in the data. An item at
        // height -5 below its platform passes, one at -3 does not.
        const bool under = std::any_of(b.objects.begin(), b.objects.end(), [&](const auto& i) {
          return i.kind == "item" && i.item == "roadBonus" && i.lane == o.lane && i.z == o.z &&
                 i.height < -4;
        });
        EXPECT_TRUE(under) << b.code << ": the platform drops the hero onto the way in";
        ways += under ? 1 : 0;
      }
      // Platforms are handled above this line because the rest of the body is for items only.
      if (o.kind != "item") continue;
      kinds.insert(o.item);
      // Power-ups are rare; the way in and the reward boxes are always there.
      if (o.item == "roadBonus" || o.item == "boxBonus")
        EXPECT_EQ(o.percent, 100);
      else
        EXPECT_LE(o.percent, 40) << b.code << " " << o.item;
    }
  }
  // Without at least one platform the comparison below would hold as 0 == 0.
  EXPECT_GT(platforms, 0);
  EXPECT_EQ(ways, platforms);
  // The kinds are collected over all blocks together, so a kind needs to appear in only one of
  // them.
  for (const char* k : {"key", "sneaker", "magnet", "jetpack", "trampoline", "xpoint", "hoverboard",
                        "scoreBooster", "headStart", "mysteryBox", "hoverbike", "balloon"})
    EXPECT_TRUE(kinds.count(k)) << k;

  for (const content::SceneSpec& scene : spec.scenes) {
    if (!scene.bonus) continue;
    const content::BlockSpec* last = spec.Find(scene.blocks.back());
    ASSERT_NE(last, nullptr);
    std::set<int> lanes;
    // A set ignores a second box in the same lane, while a missing lane or a lane outside -1 to 1
    // makes the comparison fail.
    for (const content::TrackObjectSpec& o : last->objects)
      if (o.kind == "item" && o.item == "boxBonus") lanes.insert(o.lane);
    EXPECT_EQ(lanes, (std::set<int>{-1, 0, 1})) << "a reward box in every lane at the road's end";
  }
}

}  // namespace
