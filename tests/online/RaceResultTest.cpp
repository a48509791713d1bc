// A race's end on one device: the wins that pay, the one result a race has, the result text,
// stage and box; the lobby's name checks; the live picture's writer and reader; the name lists
// the room manager sends.
#include "GameFixture.h"
#include "engine/image/ImageCodec.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "online/MessageNetwork.h"
#include "online/MessageResultOnline.h"
#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "online/WinMilestones.h"
#include "roof/PageMainGame.h"
#include "track/Gradient.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// The bonus step says how many milestones are already paid, 0 to 3. A win pays the sum of the
// steps it has reached above that: the thirtieth win at step 1 gives 5000 + 10000 = 15000, under
// the title of the highest one. A step already ahead of the count, as in 12 wins at step 3, pays
// nothing and is not lowered.
TEST(WinMilestones, TheThirdTenthAndThirtiethWinPayOnceAndTheCountStopsAtAHundred) {
  struct Case {
    int totalBefore, bonusBefore;
    int coins, bonusAfter, totalAfter;
    const char* title;
  } cases[] = {
      {0, 0, 0, 0, 1, ""},
      {1, 0, 0, 0, 2, ""},
      {2, 0, 1000, 1, 3, "WIN 3 TIMES"},
      {3, 1, 0, 1, 4, ""},
      {9, 1, 5000, 2, 10, "WIN 10 TIMES"},
      {9, 0, 6000, 2, 10, "WIN 10 TIMES"},  // a missed step is paid with the next
      {12, 2, 0, 2, 13, ""},
      {12, 3, 0, 3, 13, ""},
      {29, 2, 10000, 3, 30, "WIN 30 TIMES"},
      {29, 1, 15000, 3, 30, "WIN 30 TIMES"},
      {29, 0, 16000, 3, 30, "WIN 30 TIMES"},
      {30, 3, 0, 3, 31, ""},
      {99, 3, 0, 3, 100, ""},
      {100, 3, 0, 3, 100, ""},  // the count stops
      {100, 0, 0, 0, 100, ""},  // and nothing is paid past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.totalBefore) + " wins, step " + std::to_string(c.bonusBefore));
    // CountWin changes both numbers in place, so each case works on copies. The "?" in the pattern
    // becomes the milestone's number, and the title stays empty when nothing is paid.
    int total = c.totalBefore, bonus = c.bonusBefore;
    const WinMilestone paid = CountWin(total, bonus, "WIN ? TIMES");
    EXPECT_EQ(paid.bonusCoins, c.coins);
    EXPECT_EQ(paid.stringTitle, c.title);
    EXPECT_EQ(bonus, c.bonusAfter);
    EXPECT_EQ(total, c.totalAfter);
  }
}

// Joining uses the separator as a whole string, while splitting takes each character of it as a
// separator of its own, so ",;" cuts at both. The two are not exact opposites: an empty list joins
// to "", which splits back into one empty name.
TEST(RoomNames, NameListsJoinWithTheSeparatorBetweenAndSplitAtEveryOne) {
  EXPECT_EQ(NetworkMagnager::ImportDataArray({"Ann", "Bo"}, ";"), "Ann;Bo");
  EXPECT_EQ(NetworkMagnager::ImportDataArray({"Ann"}, ";"), "Ann");
  EXPECT_EQ(NetworkMagnager::ImportDataArray({}, ";"), "");
  EXPECT_EQ(NetworkMagnager::ImportDataArray({"a", "b", "c"}, ", "), "a, b, c");
  using List = std::vector<std::string>;
  EXPECT_EQ(NetworkMagnager::ExportDataArray("Ann;Bo", ";"), (List{"Ann", "Bo"}));
  EXPECT_EQ(NetworkMagnager::ExportDataArray("Ann;;Bo;", ";"), (List{"Ann", "", "Bo", ""}));
  EXPECT_EQ(NetworkMagnager::ExportDataArray("a,b;c", ",;"), (List{"a", "b", "c"}));
  EXPECT_EQ(NetworkMagnager::ExportDataArray("", ";"), (List{""}));
}

class RaceEnd : public GameFixture {
 protected:
  void SetUp() override {
    LoadMainScene();
    Modules::gameGuide = "NO";
    effect = Modules::panelViewEnemy->GetComponent<RunEffectViewEnemy>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use effect without
    // checking it again.
    ASSERT_NE(effect, nullptr);
  }
  // As a race run shows its rival panel.
  void RaceRunning() {
    PageMainGame::Main()->containUIPlay->SetActive(true);
    Modules::startViewOnline = true;
    // One effect object serves several races in a row. Since StartView takes a single result per
    // race, the reset has to come before the next case can report its own.
    effect->ResetView();
    Modules::panelViewEnemy->SetActive(true);
  }
  // Finds a result line by its position under the panel's second child: 0 is the win or lose text,
  // 1 the milestone title, 2 the coins. Reordering those children in the scene changes what the
  // tests read.
  engine::ui::Text* Line(int index) {
    GameObject* lines = Modules::panelTextEffectWinLose->GetChild(1);
    return lines->GetChild(static_cast<size_t>(index))->GetComponent<engine::ui::Text>();
  }
  RunEffectViewEnemy* effect = nullptr;
};

// The cases share one loaded scene, so every counter a case depends on is set again at its start.
// Each then goes from StartView through the animation and the result box to the menu.
TEST_F(RaceEnd, OneResultARaceItsAnimationLeadsToTheResultAndTheBoxBanksTheRun) {
  struct Case {
    const char* name;
    bool win;
    int totalWinBefore;
    int bonus;
    const char* title;
  } cases[] = {
      {"the third win pays", true, 2, 1000, "WIN 3 TIMES"},
      {"a win past the cap", true, 100, 0, ""},
      {"a loss", false, 5, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Modules::totalWin = c.totalWinBefore;
    // Only the third win has a milestone due, as it starts at step 0. The other two cases start at
    // step 1, so the win past the cap shows that unpaid steps stay unpaid there.
    Modules::bonusWin = c.totalWinBefore >= 3 ? 1 : 0;
    Modules::winNow = Modules::loseNow = 0;
    Modules::totalCoin = 100;
    RaceRunning();
    effect->StartView(c.win);
    effect->StartView(!c.win);  // the rival's departure after one's own crash, or the reverse
    // Had the second, opposite call counted, both counters would be 1 and the message would have
    // flipped.
    EXPECT_EQ(Modules::winNow, c.win ? 1 : 0);
    EXPECT_EQ(Modules::loseNow, c.win ? 0 : 1);
    EXPECT_EQ(effect->textMessage->text(), c.win ? "YOU\nWIN" : "YOU\nLOSE");
    EXPECT_EQ(effect->bonusCoins, c.bonus);
    if (c.win) {
      // The win is saved as soon as it is counted, before the animation ends. After the third win
      // the text is "0;1;3": the step, then the total, in the last two fields.
      EXPECT_EQ(SaveLoadData::LoadData("SaveBonusWinFirst", true),
                "0;" + std::to_string(Modules::bonusWin) + ";" + std::to_string(Modules::totalWin));
    }

    StepSeconds(2.0);  // the win or lose animation, whose end shows the result
    EXPECT_FALSE(Modules::panelViewEnemy->activeSelf());
    EXPECT_FALSE(Modules::startViewOnline);
    ASSERT_TRUE(Modules::resultOnlineBox->activeSelf());
    EXPECT_TRUE(Modules::parentResultOnline->activeSelf());
    EXPECT_TRUE(Modules::panelTextEffectWinLose->activeSelf());
    EXPECT_EQ(Line(0)->text(), c.win ? "YOU WIN" : "YOU LOSE");
    const Color32 green{0, 255, 0, 255}, red{255, 0, 0, 255};
    EXPECT_EQ(Line(0)->GetComponent<Gradient>()->EndColor, c.win ? green : red);
    const bool paid = c.bonus > 0;
    EXPECT_EQ(Line(1)->gameObject().activeSelf(), paid);
    EXPECT_EQ(Line(2)->gameObject().activeSelf(), paid);
    if (paid) {
      EXPECT_EQ(Line(1)->text(), c.title);
      EXPECT_EQ(Line(2)->text(), "+" + std::to_string(c.bonus) + " coins");
    }
    // The milestone coins are banked by the time the box shows, while the run's own coins wait for
    // the OK button.
    EXPECT_EQ(Modules::totalCoin, 100 + c.bonus);
    EXPECT_EQ(Modules::parentResultOnline->childCount() > 2, true);  // the pose on the stage
    if (c.win) {
      EXPECT_EQ(Modules::statusGame, StatusGame::stop);
    }

    Modules::coinPlayer = 7;
    // Fifty above the best score, so the OK button has a new record to store. The coins add up to
    // 100 + 1000 + 7 = 1107 in the first case, which also shows that the bonus is not added twice.
    Modules::scorePlayer = Modules::totalScore + 50;
    const float best = Modules::scorePlayer;
    Modules::resultOnlineBox->GetComponent<MessageResultOnline>()->ButtonOkayClick();
    EXPECT_EQ(Modules::totalCoin, 107 + c.bonus);
    EXPECT_EQ(Modules::totalScore, best);
    EXPECT_FALSE(Modules::resultOnlineBox->activeSelf());
    // The box closes at once, but the menu and the hidden stage are checked only after some game
    // time has passed.
    StepSeconds(0.5);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FALSE(Modules::parentResultOnline->activeSelf());
  }
}

TEST_F(RaceEnd, TheLobbyRefusesBlankNamesForASecondAndStoresOthersAsTypedUntilTheNextLoad) {
  PageMainGame* page = PageMainGame::Main();
  auto* lobby = page->networkBox->GetComponent<MessageNetwork>();
  ASSERT_NE(lobby, nullptr);
  page->networkBox->SetActive(true);
  lobby->CallStart();
  engine::ui::InputField* play = lobby->inputNamePlay.get();
  // A refused name turns the placeholder red, so its normal colour is kept here to check that it
  // comes back.
  const engine::Color hint = play->placeholder()->color();
  Modules::namePlayOnline = "Before";
  for (const char* blank : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + blank + "'");
    play->SetText(blank);
    EXPECT_FALSE(lobby->CheckAndSavePlay());
    EXPECT_EQ(play->placeholder()->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Modules::namePlayOnline, "Before");
    StepSeconds(1.1);
    EXPECT_EQ(play->placeholder()->color(), hint);
  }
  play->SetText("  Ann Lee!");
  EXPECT_TRUE(lobby->CheckAndSavePlay());
  // The leading spaces are already gone, while the inner space and the "!" stay for this session.
  EXPECT_EQ(Modules::namePlayOnline, "Ann Lee!");
  lobby->inputNameRoom->SetText("Fast Lane");
  EXPECT_TRUE(lobby->CheckAndSaveRoom());
  RelaunchGame();  // the next launch reads them back without their spaces
  LoadMainScene();
  // Loading drops the "!" as well as the space, so a name can differ from the one used before the
  // relaunch.
  EXPECT_EQ(Modules::namePlayOnline, "AnnLee");
  EXPECT_EQ(Modules::nameRoomOnline, "FastLane");
}

TEST_F(RaceEnd, TheLivePictureIsTakenOnlyInARaceAndTheReaderShowsOnlyPicturesOfItsSize) {
  GameObject* writerObject = world().CreateObject("Writer");
  auto* writer = writerObject->AddComponent<SendViewEnemyNew>();
  auto render = std::make_shared<engine::Texture>(60, 80);
  writer->myRender = render;
  writer->CallStart();
  Modules::startViewOnline = false;
  writer->UpdateSendImage();
  EXPECT_FALSE(writer->statusSend);

  Modules::startViewOnline = true;
  writer->UpdateSendImage();  // nothing rendered (headless): the stand-in sketch
  ASSERT_TRUE(writer->statusSend);
  engine::DecodedImage standIn = engine::DecodeImage(writer->byteImage);
  ASSERT_TRUE(standIn.ok);
  EXPECT_EQ(standIn.texture.width(), 60);
  EXPECT_EQ(standIn.texture.height(), 80);

  // One flat colour makes the sampled point independent of how the picture is oriented, and the
  // tolerance leaves room for small changes from encoding.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 60; ++x) render->SetPixel(x, y, engine::Color(0.8f, 0.1f, 0.6f, 1));
  writer->UpdateSendImage();
  engine::DecodedImage shot = engine::DecodeImage(writer->byteImage);
  ASSERT_TRUE(shot.ok);
  const engine::Color middle = shot.texture.GetPixel(30, 40);
  EXPECT_NEAR(middle.r, 0.8f, 0.05f);
  EXPECT_NEAR(middle.b, 0.6f, 0.05f);

  // The flag is still true from the last picture, so it must be cleared for the check below to say
  // anything about this update.
  writer->statusSend = false;
  writer->maxPing = -2;  // any ping (even an unknown one, -1) is too slow now
  writer->UpdateSendImage();
  EXPECT_FALSE(writer->statusSend);

  auto* reader = world().CreateObject("Reader")->AddComponent<SendViewEnemyNew>();
  auto* live = world().CreateObject("Live")->AddComponent<engine::ui::Image>();
  reader->myImage = live;
  // The same component serves both ends: with isWriting false it shows received pictures on
  // myImage.
  reader->isWriting = false;
  reader->CallStart();
  engine::Texture wide(61, 80, engine::PixelFormat::RGB8);
  // Nothing at all, bytes that hold no whole picture, a JPEG one pixel too wide, and a PNG of the
  // right size, which shows that matching dimensions alone are not enough.
  const std::vector<std::vector<uint8_t>> refused = {
      {},
      {0xff, 0xd8, 0xff, 0x00, 0x01},
      engine::EncodeJpeg(wide),
      engine::EncodePng(engine::Texture(60, 80, engine::PixelFormat::RGBA8)),
  };
  for (const auto& item : refused) reader->ReadStream(item);
  EXPECT_EQ(reader->picturesShown, 0);
  EXPECT_FALSE(live->hasSprite());
  reader->ReadStream(writer->byteImage);
  EXPECT_EQ(reader->picturesShown, 1);
  EXPECT_TRUE(live->hasSprite());
  // The bytes are the same ones just accepted, so only the ended race can explain why the count
  // stays at 1.
  Modules::startViewOnline = false;  // the race is over: later pictures are not shown
  reader->ReadStream(writer->byteImage);
  EXPECT_EQ(reader->picturesShown, 1);
}

}  // namespace
