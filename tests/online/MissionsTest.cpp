// The daily mission and challenge through the real main scene: offer texts as the server may
// send them, accepting and dropping, the tokens and letters of a run, the reward paid once, the
// same-day rule on the device's calendar and the offer kept across launches.
#include <ctime>

#include "GameFixture.h"
#include "engine/WallClock.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "hero/ItemInformation.h"
#include "online/ChallengeController.h"
#include "online/MissionsController.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// 24 December 2026, noon UTC: the middle of a day in every time zone the tests run in.
constexpr std::time_t kDay = 1798113600;
constexpr std::time_t kNextDay = kDay + 24 * 3600;

class Missions : public GameFixture {
 protected:
  Missions() { engine::WallClock::Set(kDay); }
  ~Missions() override { engine::WallClock::Reset(); }

  // A launch of the game; the offers' address is a closed port, so the fetches that opening or
  // dropping starts fail quickly and the tests hand the texts in themselves.
  void Launch() {
    LoadMainScene();
    Modules::linkGetMissions = "http://127.0.0.1:9/GetMissions.php";
    Modules::linkGetChallenge = "http://127.0.0.1:9/GetChallenge.php";
    Modules::gameGuide = "NO";  // the first run's guide lays no tokens
    page = PageMainGame::Main();
    ASSERT_NE(page, nullptr);
    mission = page->missionsBox->GetComponent<MissionsController>();
    challenge = page->challengeBox->GetComponent<ChallengeController>();
    ASSERT_NE(mission, nullptr);
    ASSERT_NE(challenge, nullptr);
  }
  void Relaunch(std::time_t at) {
    engine::WallClock::Set(at);
    RelaunchGame();
    Launch();
  }
  static bool Shown(const TextRef& t) { return t && t->gameObject().activeInHierarchy(); }
  static bool NoContent(const TextRef& t) { return t && t->gameObject().activeSelf(); }
  static std::string ButtonText(const TextRef& t) { return t ? t->text() : ""; }

  HeroController* Hero() { return page->Hero(); }
  void PickMission() { Hero()->RunFunctionItem(TypeItems::missions, 0, false); }
  // A letter item as the track lays it now, picked up later.
  struct Letter {
    std::string value;
    int index;
  };
  Letter PlaceLetter() {
    GameObject* o = world().CreateObject("Letter");
    o->transform().SetPosition({0, 0, 200});
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = TypeItems::challenge;
    item->percentShow = 100;
    item->CallStart();
    return {item->valueText, item->indexText};
  }
  void PickLetter(const Letter& l) {
    Hero()->valueChallenge = l.value;
    Hero()->indexChallenge = l.index;
    Hero()->RunFunctionItem(TypeItems::challenge, 0, false);
  }

  PageMainGame* page = nullptr;
  MissionsController* mission = nullptr;
  ChallengeController* challenge = nullptr;
};

TEST_F(Missions, OnlyPlayableOfferTextsAreShown) {
  Launch();
  Modules::autoGetMissions = Modules::autoGetChallenge = false;
  struct Case {
    const char* text;
    bool offered;
  };
  const Case missions[] = {
      {"null", false},           {"", false},
      {"M1;d;1;5", false},       {"M1;d;1;5;0;300;9", false},
      {"M1;d;x;5;0;300", false}, {"M1;d;1;-5;0;300", false},
      {"M1;d;9;5;0;300", false}, {"M1;d;1;0;0;300", false},
      {"M1;d;1;5;7;300", false}, {"M1;d;1;5;0;", false},
      {"M1;d;1;5;0;300", true},  {"M2;d;3;2;4;1", true},
  };
  for (const Case& c : missions) {
    SCOPED_TRACE(c.text);
    Modules::dataMissionsNew = "";
    mission->ReadOffer(c.text);
    EXPECT_EQ(!NoContent(mission->textNoContent), c.offered);
    EXPECT_EQ(mission->parentContent->activeSelf(), c.offered);
    EXPECT_EQ(Modules::dataMissionsNew, c.offered ? c.text : "");
    EXPECT_EQ(ButtonText(mission->textApplyCancel), "Apply");
  }
  EXPECT_EQ(mission->numRequire->text(), "x2");
  EXPECT_EQ(mission->numResult->text(), "x1");
  const Case challenges[] = {
      {"null", false},
      {"", false},
      {"C1;d;RUN;1", false},
      {"C1;d;R-N;1;2,5", false},
      {"C1;d;;1;2,5", false},
      {"C1;d;RUN;x;2,5", false},
      {"C1;d;RUN;1;5,2", false},
      {"C1;d;RUN;1;25", false},
      {"C1;d;ABCDEFGHIJKLM;1;2,5", false},
      {"C1;d;RUN;1;2,5", true},
      {"C2;d;GO;0;300,300", true},
  };
  for (const Case& c : challenges) {
    SCOPED_TRACE(c.text);
    Modules::dataChallengeNew = "";
    challenge->ReadOffer(c.text);
    EXPECT_EQ(!NoContent(challenge->textNoContent), c.offered);
    EXPECT_EQ(Modules::dataChallengeNew, c.offered ? c.text : "");
  }
  EXPECT_EQ(challenge->textValueText->text(), "GO");
  // With no offer, Apply only closes the box and accepts nothing.
  challenge->ReadOffer("null");
  challenge->ButtonApplyCancelClick();
  EXPECT_EQ(Modules::dataChallengeUse, "");
}

TEST_F(Missions, AcceptDropAndAcceptAgainAreKeptAcrossLaunches) {
  Launch();
  Modules::autoGetMissions = false;
  mission->ReadOffer("M1;d;1;5;0;300");
  EXPECT_EQ(Modules::dataMissionsUse, "");
  mission->ButtonApplyCancelClick();  // Apply
  EXPECT_EQ(Modules::dataMissionsUse, "M1;d;1;5;0;300");
  EXPECT_EQ(ButtonText(mission->textApplyCancel), "Cancel");
  EXPECT_EQ(Modules::totalItemMissions, 5);
  EXPECT_EQ(Modules::indexItemMissions, 1);

  Relaunch(kDay);
  EXPECT_EQ(Modules::dataMissionsUse, "M1;d;1;5;0;300");
  mission->StartShowMessage(true);  // the accepted offer is shown, not fetched again
  EXPECT_EQ(ButtonText(mission->textApplyCancel), "Cancel");
  EXPECT_FALSE(NoContent(mission->textNoContent));
  mission->ButtonApplyCancelClick();  // Cancel: dropped, and a new fetch starts
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(ButtonText(mission->textApplyCancel), "Apply");

  Relaunch(kDay);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  // The first offer of a launch is taken at once.
  EXPECT_TRUE(Modules::autoGetMissions);
  mission->ReadOffer("M2;d;2;3;1;2");
  EXPECT_EQ(Modules::dataMissionsUse, "M2;d;2;3;1;2");
  EXPECT_FALSE(Modules::autoGetMissions);
}

TEST_F(Missions, AMissionPaysOnceWhenItsCountIsReachedInOneRun) {
  Launch();
  Modules::totalCoin = 0;
  mission->ReadOffer("M1;d;0;5;0;150");  // taken at once: the launch's first offer
  ASSERT_EQ(Modules::dataMissionsUse, "M1;d;0;5;0;150");
  for (int run = 0; run < 2; ++run) {  // four items in each of two runs pay nothing
    Modules::ResetGame();
    for (int i = 0; i < 4; ++i) PickMission();
    EXPECT_EQ(Modules::runItemMissions, 4);
    EXPECT_TRUE(Modules::panelMissions->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 0);
  }
  Modules::ResetGame();
  EXPECT_EQ(Modules::runItemMissions, 0);
  for (int i = 0; i < 5; ++i) PickMission();
  EXPECT_EQ(Modules::totalCoin, 200);  // 150 coins are paid as whole hundreds
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(Modules::dataMissionsOld, "M1;d;0;5;0;150");
  EXPECT_FALSE(Modules::panelMissions->activeSelf());
  EXPECT_TRUE(Modules::panelBonus->activeSelf());
  // Later items of the run find no mission: nothing more is paid.
  for (int i = 0; i < 5; ++i) PickMission();
  EXPECT_EQ(Modules::totalCoin, 200);

  Relaunch(kDay);
  EXPECT_EQ(Modules::totalCoin, 200);
  EXPECT_EQ(Modules::dataMissionsOld, "M1;d;0;5;0;150");
}

TEST_F(Missions, TheSameOfferReturnsOnlyOnTheNextDay) {
  Launch();
  mission->ReadOffer("M1;d;0;1;1;2");
  Modules::ResetGame();
  PickMission();
  ASSERT_EQ(Modules::dataMissionsOld, "M1;d;0;1;1;2");
  mission->ReadOffer("M1;d;0;1;1;2");
  EXPECT_TRUE(NoContent(mission->textNoContent));
  EXPECT_EQ(Modules::dataMissionsUse, "");
  mission->ReadOffer("M9;d;0;1;1;2");  // another offer is fine the same day
  EXPECT_FALSE(NoContent(mission->textNoContent));

  Relaunch(kDay + 3600);
  mission->ReadOffer("M1;d;0;1;1;2");
  EXPECT_TRUE(NoContent(mission->textNoContent));
  Relaunch(kNextDay);
  mission->ReadOffer("M1;d;0;1;1;2");
  EXPECT_FALSE(NoContent(mission->textNoContent));
  EXPECT_EQ(Modules::dataMissionsUse, "M1;d;0;1;1;2");
}

TEST_F(Missions, ChallengeLettersCountOnlyInOrderAndWithinOneRun) {
  Launch();
  Modules::totalKey = 0;
  challenge->ReadOffer("C1;d;RUN;1;3,3");
  ASSERT_EQ(Modules::dataChallengeUse, "C1;d;RUN;1;3,3");
  Modules::ResetGame();
  const Letter r = PlaceLetter();
  const Letter early = PlaceLetter();  // laid before the R was collected: it stands for R too
  EXPECT_EQ(r.value, "R");
  EXPECT_EQ(early.index, 0);
  PickLetter(r);
  PickLetter(early);  // no second R
  EXPECT_EQ(Modules::listTextColect, std::vector<std::string>{"R"});
  EXPECT_TRUE(Modules::panelChallenge->activeSelf());
  const Letter u = PlaceLetter();
  EXPECT_EQ(u.value, "U");
  PickLetter(u);
  // The run ends before the N: the letters are lost.
  Modules::ResetGame();
  EXPECT_TRUE(Modules::listTextColect.empty());
  EXPECT_EQ(Modules::totalKey, 0);
  for (const char* letter : {"R", "U", "N"}) {
    const Letter l = PlaceLetter();
    EXPECT_EQ(l.value, letter);
    PickLetter(l);
  }
  EXPECT_EQ(Modules::totalKey, 3);
  EXPECT_EQ(Modules::dataChallengeUse, "");
  EXPECT_EQ(Modules::dataChallengeOld, "C1;d;RUN;1;3,3");
  EXPECT_EQ(PlaceLetter().index, -1);  // no challenge: no letters on the track
}

TEST_F(Missions, RewardKindsAndCaps) {
  Launch();
  struct Case {
    int kind, amount, granted;
  };
  Modules::totalScoreBooster = Modules::maxScorebooster - 1;
  Modules::BonusMissionsChallenge(4, "", 5, {0, 0, 0});
  EXPECT_EQ(Modules::totalScoreBooster, Modules::maxScorebooster);
  for (Case c : {Case{0, 50, 100}, Case{0, 150, 200}, Case{0, 250, 200}}) {
    Modules::totalCoin = 0;
    Modules::BonusMissionsChallenge(c.kind, "", c.amount, {0, 0, 0});
    EXPECT_EQ(Modules::totalCoin, c.granted) << c.amount;
  }
}

}  // namespace
