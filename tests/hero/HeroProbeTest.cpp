// The hero's ground and ceiling probes, the near-ground test and the tutorial steps.
#include "HeroWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "track/BonusRoadDown.h"

namespace hero_test {
namespace {

// Places roofs, ground, barriers and traps around the hero and checks what its rays make of them,
// then walks through the tutorial's steps. The ceiling probe runs on a timer while frames are
// stepped and leaves its answer in Modules::allowUseHoverbike; the ground tests are called
// directly and return theirs. The tutorial tests make a panel, hand it over through Modules and
// read back the step counter and what the panel shows.
class HeroProbe : public HeroWorld {};

TEST_F(HeroProbe, TheCeilingProbeAllowsTheHoverbikeOnlyUnderOpenSky) {
  struct Case {
    int roofLayer;  // -1: no roof
    // In the first three cases the two values differ, so a probe that did not run would fail them.
    // The two "Default" cases start from both values to show that the flag is left alone.
    bool before, after;
  } cases[] = {
      {-1, false, true},
      {kBarrierLayer, true, false},
      {kTerrainLayer, true, false},
      {0, true, true},
      {0, false, false},  // a "Default" thing overhead changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roofLayer);
    Fresh();
    HeroController* hero = Running();
    if (c.roofLayer >= 0) Box("Roof", {0, 8, 0}, {20, 1, 20}, c.roofLayer);
    Modules::allowUseHoverbike = c.before;
    StepSeconds(0.55);  // the probe runs every 0.5 s from the run's start
    EXPECT_EQ(Modules::allowUseHoverbike, c.after);
    (void)hero;
  }
}

TEST_F(HeroProbe, TheCeilingProbeRestsDuringTheTutorialAndTheBonusRoad) {
  for (int i = 0; i < 2; ++i) {
    Fresh();
    Running();
    Modules::allowUseHoverbike = false;
    if (i == 0) Modules::gameGuide = "YES";
    if (i == 1) Modules::useBonus = true;
    // More than two probe periods under open sky, where a normal run would have set the flag to
    // true.
    StepSeconds(1.1);
    EXPECT_FALSE(Modules::allowUseHoverbike);
  }
}

TEST_F(HeroProbe, TheGroundProbeLooksDownTheCentreLanePastBarriers) {
  struct Case {
    const char* name;
    bool barrierOnTop;
    bool neverDestroy;
    float expected;
  } cases[] = {
      {"bare ground", false, false, 0.0f},
      {"a barrier over the ground is passed", true, false, 0.0f},
      {"a barrier that never goes counts as ground", true, true, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    HeroController* hero = MakeHero({5, 0, 0});  // in the right lane: the probe is at x = 0
    // The ray must start above the barrier, whose top is at y = 3; from the hero's feet it would
    // miss it.
    hero->pointCheckRay->transform().SetLocalPosition({0, 10, 0});
    if (c.barrierOnTop) {
      // Centred at 1.5 and 3 high, it spans y = 0 to 3, hence the 3.0 expected when it counts as
      // ground. It covers x = -1 to 1, away from the hero at x = 5.
      GameObject* b = Box("Barrier", {0, 1.5f, 0}, {2, 3, 2}, kBarrierLayer);
      b->AddComponent<BarrierInformation>()->neverDestroy = c.neverDestroy;
    }
    StepFrames(1);
    EXPECT_NEAR(hero->GetGroundNear(), c.expected, 1e-3f);
  }
  // Nothing below: 0.
  Fresh();
  HeroController* hero = MakeHero({0, 0, 0});
  StepFrames(1);
  // The same value as for ground at y = 0, so the result alone does not tell the two apart.
  EXPECT_EQ(hero->GetGroundNear(), 0);
}

TEST_F(HeroProbe, NearGroundMeansWithinTheHeightOrNothingBelowOrAClosedTrap) {
  struct Case {
    float heroY;
    bool ground;
    int trap;  // -1 none, 0 closed, 1 dropping
    bool near;
  } cases[] = {
      {0, true, -1, true},     {4.4f, true, -1, true},  // the ray starts 1 above the feet
      {4.6f, true, -1, false}, {50, false, -1, true},  {20, true, 0, true}, {0, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heroY);
    Fresh();
    if (c.ground) {
      GameObject* g = Ground();
      if (c.trap >= 0) {
        auto* trap = g->AddComponent<BonusRoadDown>();
        // The trap overrides distance both ways: closed, it counts as near from 20 units up;
        // dropping, it is not near even with the hero at its surface.
        trap->startRunTrap = c.trap == 1;
      }
    }
    HeroController* hero = MakeHero({0, c.heroY, 0});
    StepFrames(1);
    // Puts the hero back at the tested height, since the frame may have moved it and the cases at
    // 4.4 and 4.6 lie close to the limit.
    hero->transform().SetPosition({0, c.heroY, 0});
    // With the ray starting 1 above the feet, 5.5 reaches 4.5 below them: ground 4.4 down is hit,
    // 4.6 is not.
    EXPECT_EQ(hero->CheckNearGround(5.5f), c.near);
  }
}

TEST_F(HeroProbe, TheTutorialAdvancesOnlyFromEachSwipesOwnStep) {
  GameObject* panel = world().CreateObject("PanelGameGuide");
  auto* text = world().CreateObject("TextGuide", panel)->AddComponent<engine::ui::Text>();
  GameObject* arrow = world().CreateObject("ArrowGuide", panel);
  auto* icon = world().CreateObject("IconItemBuy", panel)->AddComponent<engine::ui::Image>();
  // Off at first, so finding it on at the end shows that the guide turned it on.
  icon->SetEnabled(false);
  Modules::panelGameGuide = panel;
  HeroController* hero = Running();
  hero->speedMoveLeftRight = 10;
  Modules::gameGuide = "YES";
  Modules::stepGuide = 0;
  Modules::totalSkis = 3;
  Modules::totalHeadStart = 1;

  hero->MoveRight(false);  // not this step's swipe: the move happens, the step stays
  EXPECT_EQ(Modules::stepGuide, 0);
  // At 2 x 10 units per second a 5 unit lane takes 0.25 s, so this move is over before the first
  // tutorial swipe.
  StepSeconds(0.4);
  struct Step {
    void (*swipe)(HeroController&);
    // The text shown after the swipe, which asks for the next step: a left swipe brings up the
    // request to swipe right.
    const std::vector<std::string>* text;
    bool arrowShown;
    float arrowZ;
  } steps[] = {
      {[](HeroController& h) { h.MoveLeft(false); }, &AllLanguages::playSwipeRight, true, 180},
      {[](HeroController& h) { h.MoveRight(false); }, &AllLanguages::playSwipeUp, true, 270},
      {[](HeroController& h) { h.MoveUp(false); }, &AllLanguages::playSwipeDown, true, 90},
      {[](HeroController& h) { h.MoveDown(false); }, &AllLanguages::playUseHoverboard, false, 0},
      {[](HeroController& h) { h.UseSkis(); }, &AllLanguages::playUseHoverbike, false, 0},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n);
    s.swipe(*hero);
    // Each swipe must advance the guide by exactly one step, from 0 up to 5 after the hoverboard.
    EXPECT_EQ(Modules::stepGuide, ++n);
    EXPECT_EQ(text->text(), AllLanguages::Text(*s.text));
    EXPECT_EQ(arrow->activeSelf(), s.arrowShown);
    if (s.arrowShown) {
      EXPECT_NEAR(arrow->transform().localEulerAngles().z, s.arrowZ, 1e-3f);
    }
    // Gives the move time to play out, so the next swipe does not meet a hero still busy with it.
    StepSeconds(2.5);
  }
  EXPECT_TRUE(icon->enabled()) << "with head starts in stock the guide goes on to them";
  EXPECT_TRUE(Modules::useSkis);
  // The guide is still on because a head start is left to teach; with none in stock it ends at the
  // hoverboard, as the next test shows.
  EXPECT_EQ(Modules::gameGuide, "YES");
}

TEST_F(HeroProbe, TheTutorialEndsAtTheHoverboardWithoutHeadStarts) {
  Modules::LoadDataSave();  // the profile as the game starts with it
  GameObject* panel = world().CreateObject("PanelGameGuide");
  world().CreateObject("TextGuide", panel)->AddComponent<engine::ui::Text>();
  Modules::panelGameGuide = panel;
  HeroController* hero = Running();
  Modules::gameGuide = "YES";
  Modules::totalSkis = 1;
  Modules::totalHeadStart = 0;
  // One step too early: a hoverboard is in stock, so only the step can be the reason for the
  // refusal.
  Modules::stepGuide = 3;
  hero->UseSkis();  // the hoverboard only counts from step 4
  EXPECT_FALSE(Modules::useSkis);
  Modules::stepGuide = 4;
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::gameGuide, "NO");
  // The panel outlives the guide by about a second, so the last text can still be read.
  EXPECT_TRUE(panel->activeSelf());
  StepSeconds(1.05);
  EXPECT_FALSE(panel->activeSelf());
  // The choice is saved.
  RelaunchGame();
  // Loading after the relaunch shows that the value comes from the saved profile and not from
  // memory.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::gameGuide, "NO");
}

}  // namespace
}  // namespace hero_test
