// The leaderboard page: its boards built from rows (none, one, thirty; row tints, indices,
// failed avatars), the tabs while fetches run, the double coins after a run only, and, against
// the real score server in this process, a whole day's mission from its offer to its reward,
// then the run's post on the country and world boards.
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <thread>

#include "GameFixture.h"
#include "LocalServer.h"
#include "TempFolder.h"
#include "engine/WallClock.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "hero/HeroController.h"
#include "online/MissionsController.h"
#include "online/PageAchievement.h"
#include "pages/PageHighScore.h"
#include "roof/PageMainGame.h"
#include "server/Offers.h"
#include "server/ScoreStore.h"
#include "server/StorePool.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

class Leaderboard : public GameFixture {
 protected:
  ~Leaderboard() override { engine::WallClock::Reset(); }
  void Launch() {
    LoadMainScene();
    Modules::gameGuide = "NO";
    page = Modules::containAchievement->Find("MainCamera")->GetComponent<PageAchievement>();
    ASSERT_NE(page, nullptr);
  }
  // Opens the page as the end of a run does, the server unreachable unless set.
  void Open() {
    Modules::containMainGame->SetActive(false);
    Modules::containAchievement->SetActive(true);
    page->CallStart();
  }
  // Game time and real time for a server to answer.
  template <class Done>
  bool StepUntil(Done done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) {
      StepFrames(1, 0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  static std::vector<BoardRow> Rows(int n) {
    std::vector<BoardRow> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back(
          {"P" + std::to_string(i), "http://127.0.0.1:9/a.png", std::to_string(1000 - i)});
    return rows;
  }
  static std::vector<GameObject*> RowsOf(const ObjectRef& list) {
    std::vector<GameObject*> out;
    if (!list) return out;
    GameObject* content = list->Find("Content");
    for (size_t i = 0; content && i < content->childCount(); ++i)
      if (content->GetChild(i)->activeSelf()) out.push_back(content->GetChild(i));
    return out;
  }
  static std::string Text(GameObject* row, const char* child) {
    GameObject* o = row->Find(child);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->text() : "";
  }
  static std::string Text(const TextRef& t) { return t ? t->text() : ""; }

  PageAchievement* page = nullptr;
};

TEST_F(Leaderboard, BoardsOfNoneOneAndThirtyRowsAreTintedAndNumbered) {
  Launch();
  Modules::linkPost = Modules::linkGetCountry = "http://127.0.0.1:9/x";
  Open();
  EXPECT_TRUE(page->panelLoadingC->activeSelf());  // nothing yet: loading
  const engine::Sprite fallback = page->listTempCountry->Find("Content/Item/Avatar")
                                      ->GetComponent<engine::ui::Image>()
                                      ->sprite();
  for (int n : {0, 1, 30}) {
    SCOPED_TRACE(n);
    page->BuildList(ScoreBoard::country, Rows(n));
    const std::vector<GameObject*> rows = RowsOf(page->panelTopCountry);
    ASSERT_EQ(rows.size(), static_cast<size_t>(n));
    EXPECT_FALSE(page->panelLoadingC->activeSelf());
    EXPECT_EQ(page->listAvatarCountry->size(), static_cast<size_t>(n));
    EXPECT_EQ(page->panelTopCountry->parent(), page->parentListCountry.get());
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(Text(rows[i], "Index"), std::to_string(i + 1));
      EXPECT_EQ(Text(rows[i], "Name"), "P" + std::to_string(i));
      EXPECT_EQ(Text(rows[i], "Score"), std::to_string(1000 - i));
      const engine::Color tint = rows[i]->GetComponent<engine::ui::Image>()->color();
      EXPECT_EQ(tint == Modules::colorListLine, i % 2 == 1) << i;
    }
  }
  // The avatars' server does not answer: every row keeps its default picture.
  StepUntil([] { return false; }, 40);
  for (GameObject* row : RowsOf(page->panelTopCountry))
    EXPECT_EQ(row->Find("Avatar")->GetComponent<engine::ui::Image>()->sprite().texture,
              fallback.texture);
  for (const auto& picture : *page->listAvatarCountry) EXPECT_FALSE(picture.has_value());

  // No board: country and world show their loading text again; multiplayer keeps its rows.
  page->BuildList(ScoreBoard::multiplayer, Rows(2));
  page->BuildList(ScoreBoard::country, std::nullopt);
  page->BuildList(ScoreBoard::multiplayer, std::nullopt);
  EXPECT_TRUE(page->panelLoadingC->activeSelf());
  EXPECT_EQ(RowsOf(page->panelTopMultiplayer).size(), 2u);
  EXPECT_FALSE(page->panelLoadingD->activeSelf());
}

TEST_F(Leaderboard, TabsShowOneBoardAndAFetchFinishingBehindAnotherTabFillsItsOwn) {
  Launch();
  Open();
  PageAchievement& p = *page;
  const std::pair<std::function<void()>, const ObjectRef*> cases[] = {
      {[&] { p.ButtonTopWorldClick(); }, &p.parentListWorld},
      {[&] { p.ButtonTopFacebookClick(); }, &p.parentListFriend},
      {[&] { p.ButtonTopMultiplayerClick(); }, &p.parentListMultiplayer},
      {[&] { p.ButtonTopCountryClick(); }, &p.parentListCountry}};
  for (const auto& [button, shown] : cases) {
    button();
    for (const ObjectRef* tab :
         {&p.parentListFriend, &p.parentListCountry, &p.parentListWorld, &p.parentListMultiplayer})
      EXPECT_EQ((*tab)->activeSelf(), tab == shown);
  }
  page->ButtonTopMultiplayerClick();
  page->BuildList(ScoreBoard::country, Rows(3));  // the country answer arrives meanwhile
  EXPECT_FALSE(page->parentListCountry->activeSelf());
  EXPECT_TRUE(page->parentListMultiplayer->activeSelf());
  EXPECT_EQ(page->panelTopCountry->parent(), page->parentListCountry.get());
  EXPECT_EQ(RowsOf(page->panelTopCountry).size(), 3u);
}

TEST_F(Leaderboard, DoubleCoinsOnlyAfterARunAndNeverWithoutTheAdvert) {
  Launch();
  Modules::totalCoin = 500;
  Modules::coinPlayer = 40;
  Modules::scorePlayer = 1234;
  Modules::showScorePlay = true;
  Open();
  StepFrames(60);
  EXPECT_EQ(Text(page->textHighScore), "1234");
  EXPECT_EQ(Text(page->textHighCoin), "40");
  ASSERT_TRUE(page->doubleCoin->interactable());
  page->DoubleCoins();  // no advert can be shown: it says so and grants nothing
  EXPECT_EQ(Modules::totalCoin, 500);
  EXPECT_TRUE(page->textNoVideo->gameObject().activeSelf());
  EXPECT_EQ(Text(page->textNoVideo), "No video available right now");
  EXPECT_EQ(Modules::itemBonusViewAds, "DoubleCoins");
  page->CallReward(true);  // what a watched advert will do: once
  EXPECT_EQ(Modules::totalCoin, 540);
  EXPECT_FALSE(page->doubleCoin->interactable());
  page->DoubleCoins();
  EXPECT_EQ(Modules::totalCoin, 540);

  // Opened again from the menu: the totals, and no double coins.
  Modules::containAchievement->SetActive(false);
  Modules::totalScore = 2000;
  Open();
  StepFrames(60);
  EXPECT_EQ(Text(page->textHighScore), "2000");
  EXPECT_EQ(Text(page->textHighCoin), "540");
  EXPECT_FALSE(page->doubleCoin->interactable());
}

// The score server of the game, in this process, with a month of one mission.
class LeaderboardOnline : public Leaderboard {
 protected:
  void StartServer() {
    const std::string db = (folder / "scores.db").string();
    {
      auto store = scored::StorePool::OpenerFor(db)();
      std::vector<scored::OfferEntry> entries;
      std::string error;
      ASSERT_TRUE(scored::ParseOffers(
          R"({"missions": [{"id": "M1", "item": 1, "count": 3, "reward": 0, "amount": 300}],
              "challenges": [{"id": "C1", "word": "RUN", "reward": 1, "min": 2, "max": 2}]})",
          entries, error))
          << error;
      store->ReplaceOffers(entries);
    }
    server = std::make_unique<scored_test::LocalServer>(
        scored_test::TestConfig(db, (folder / "scored.log").string()));
  }
  void PointAtServer() {
    const std::string base = "http://127.0.0.1:" + std::to_string(server->port());
    Modules::linkPost = base + "/PostScoreZV.php";
    Modules::linkGet = base + "/GetScoreZV.php";
    Modules::linkGetCountry = base + "/GetScoreCountryZV.php";
    Modules::linkGetDataMultiplayer = base + "/GetDataMultiplayerZV.php";
    Modules::linkGetMissions = base + "/GetMissions.php";
    Modules::linkGetChallenge = base + "/GetChallenge.php";
  }
  scored_test::TempFolder folder{"lanerush-board"};
  std::unique_ptr<scored_test::LocalServer> server;
};

TEST_F(LeaderboardOnline, ADaysMissionFromItsOfferToTheRunsPostOnTheBoards) {
  StartServer();
  Launch();
  PointAtServer();
  SaveLoadData::SaveData(nameVarCodeCountry, "VN", true);
  Modules::fbName = "Runner";
  Modules::totalCoin = 0;
  PageMainGame* main = PageMainGame::Main();
  main->ButtonMissionsClick();  // the dialog fetches today's offer and, first of the launch, takes
                                // it
  ASSERT_TRUE(StepUntil([] { return !Modules::dataMissionsUse.empty(); }));
  auto* dialog = main->missionsBox->GetComponent<MissionsController>();
  EXPECT_EQ(Text(dialog->numRequire), "x3");
  EXPECT_EQ(Text(dialog->textApplyCancel), "Cancel");
  dialog->ButtonCloseClick();
  StepFrames(90);  // the box closes

  // A run: three mission items, then a crash.
  Tap({240, 400});  // tap to play
  ASSERT_TRUE(StepUntil([] { return Modules::statusGame == StatusGame::play; }, 400));
  EXPECT_TRUE(Modules::panelMissions->activeSelf());
  HeroController* hero = main->Hero();
  for (int i = 0; i < 3; ++i) hero->RunFunctionItem(TypeItems::missions, 0, false);
  EXPECT_EQ(Modules::totalCoin, 300);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  StepFrames(30);
  Modules::statusGame = StatusGame::over;
  Modules::HandleGameOver();
  if (Modules::containHighScore->activeSelf())
    Modules::containHighScore->Find("MainCamera")->GetComponent<PageHighScore>()->TapToContinue();
  ASSERT_TRUE(Modules::containAchievement->activeSelf());

  // The page posts the best score, then shows it on the country and world boards.
  const std::string best =
      std::to_string(static_cast<long long>(std::nearbyint(Modules::totalScore)));
  auto posted = [&](const ObjectRef& list) {
    for (GameObject* row : RowsOf(list))
      if (Text(row, "Name") == "Runner" && Text(row, "Score") == best) return true;
    return false;
  };
  ASSERT_TRUE(
      StepUntil([&] { return posted(page->panelTopCountry) && posted(page->panelTopWorld); }));
  EXPECT_TRUE(page->statusPost);
  EXPECT_FALSE(page->panelLoadingC->activeSelf());

  // The reward and the finished offer were saved.
  RelaunchGame();
  Modules::LoadDataSave();
  EXPECT_GE(Modules::totalCoin, 300);
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_NE(Modules::dataMissionsOld, "");
}

}  // namespace
