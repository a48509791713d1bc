// The boxes of the main page and of a run: the back key closing each, the rate, share and
// invite boxes, the free-key and free-hoverboard boxes with their clock check and the advert
// that is not available yet, and the first-win bonus granted once.
#include <cstdlib>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "pages/CooldownKey.h"
#include "pages/CooldownSkis.h"
#include "pages/MessageBuyKeys.h"
#include "pages/MessageInviteFB.h"
#include "pages/MessageRate.h"
#include "pages/MessageSetting.h"
#include "pages/MessageShareFB.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// Opens the boxes by the method names their buttons send to the main page, closes them by key or
// by handler, and checks what is left on the page, in Modules and in the save. SetUp loads the
// scene and fetches the page for every fixture test, and the tests set the totals and states they
// depend on themselves. The gift boxes are steered through the stored time of the last claim:
// StoreClaim writes it relative to the present before the box is opened, and the box judges it
// against the clock.
class MainPageBoxes : public GameFixture {
 protected:
  // A failed assertion in SetUp keeps the test body from running, so the tests can use page
  // without checking it.
  void SetUp() override {
    LoadMainScene();
    page = PageMainGame::Main();
    ASSERT_NE(page, nullptr);
  }
  // Sends the handler's name as a button would, then gives the box 20 frames to open. Tests that
  // need the first moment of a box call CallMethod directly.
  void Open(const char* button) {
    page->CallMethod(button);
    StepFrames(20);
  }
  static std::string Text(const TextRef& label) { return label ? label->text() : "<none>"; }
  // Stores the time of the last claim `seconds` away from now.
  void StoreClaim(const std::string& prefix, int seconds) {
    const Modules::DateTime epoch{1970, 1, 1, 0, 0, 0};
    // Seconds since the start of 1970 in local time, the same clock the boxes use; a negative
    // offset gives a claim in the past.
    const long long at = CooldownBox::SecondsBetween(epoch, Modules::LocalNow()) + seconds;
    // The civil date of a day count (the inverse of the box's day count).
    const long long z = at / 86400 + 719468;
    // Days are counted from 1 March of year 0 and split into eras of 400 years, which have 146097
    // days each. Starting the year in March puts the leap day at its end. For 1 January 1970 the
    // count is 719468: era 4 and day 135080 within it.
    const long long era = z / 146097, doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. Day 135080 gives year 369 of the era and
    // leaves day 306 of the year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so day 306 gives month 10 and day 1.
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months 0 to 9 become March to December, 10 and 11 become January and February. Those two
    // belong to the next civil year, hence the added one below: 369 + 1600 + 1 is 1970.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    // The rest of the day splits into the clock time; 3725 seconds are 1 hour, 2 minutes and 5
    // seconds.
    const long long inDay = at % 86400;
    const int values[] = {year,
                          month,
                          day,
                          static_cast<int>(inDay / 3600),
                          static_cast<int>(inDay / 60 % 60),
                          static_cast<int>(inDay % 60)};
    const char* parts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
    // Each part has a key of its own made from the prefix, such as "GetKeyYear".
    for (int i = 0; i < 6; ++i) world().prefs().SetInt(prefix + parts[i], values[i]);
    // Read back as written (a second may pass meanwhile).
    const long long back =
        CooldownBox::SecondsBetween(Modules::LocalNow(), Modules::LoadOldDateTime(prefix));
    // Reads the time back through the game's own loader, so a mistake in the date arithmetic fails
    // here and not as a puzzling result of a box.
    ASSERT_LE(std::llabs(back - seconds), 2);
  }
  PageMainGame* page = nullptr;
};

// The table pairs each opening handler with the page's field for its box, so one loop tests all
// six in the same scene. Each round must leave the page without a box, or the next would start
// wrong.
TEST_F(MainPageBoxes, TheBackKeyClosesEachBoxThroughItsCloseHandler) {
  struct Case {
    const char* button;  // of the main page
    ObjectRef PageMainGame::*box;
  } cases[] = {
      {"ButtonSettingClick", &PageMainGame::mesSetting},
      {"ButtonRateClick", &PageMainGame::rateBox},
      {"ButtonShareFacebook", &PageMainGame::shareFBBox},
      {"ButtonInviteFacebook", &PageMainGame::inviteFBBox},
      {"ButtonKeyMenuClick", &PageMainGame::getKeysBox},
      {"ButtonSkisMenuClick", &PageMainGame::getSkisBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Open(c.button);
    GameObject* box = (page->*c.box).get();
    // Shows that the box was open, so that its being closed later is the work of the key.
    ASSERT_TRUE(box->activeSelf());
    TapKey(engine::Key::Back);
    StepFrames(20);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(page->CheckNoMessageShow()) << "and nothing else opened with the same key";
  }
}

// The state is set to the end of a run and the box is switched on directly, so no run has to be
// played. The first press leads from one box to the next, the second closes that one.
TEST_F(MainPageBoxes, TheBackKeyDeclinesTheKeysOfARunThatEndsAndClosesTheFirstWinBox) {
  Modules::statusGame = StatusGame::over;
  Modules::mesNotEnoughKey->SetActive(true);
  StepFrames(1);
  TapKey(engine::Key::Back);  // as the cancel button: the first-win bonus instead of the end
  EXPECT_FALSE(Modules::mesNotEnoughKey->activeSelf());
  EXPECT_EQ(Modules::bonusFirst, 1);
  ASSERT_TRUE(Modules::bonusFirstBox->activeSelf());
  StepFrames(20);
  TapKey(engine::Key::Back);  // as its button
  EXPECT_FALSE(Modules::bonusFirstBox->activeSelf());
}

// Three presses in a row, each of which may act on one layer only: open the settings, close the
// language list, close the settings.
TEST_F(MainPageBoxes, TheBackKeyThatOpensTheSettingsDoesNotCloseThemAndTheListClosesFirst) {
  TapKey(engine::Key::Back);  // in the menu: the settings box
  StepFrames(20);
  ASSERT_TRUE(page->mesSetting->activeSelf());
  page->mesSetting->GetComponent<MessageSetting>()->ButtonLanguageClick();
  StepFrames(20);
  ASSERT_TRUE(page->listLanguageBox->activeSelf());
  TapKey(engine::Key::Back);
  StepFrames(20);
  EXPECT_FALSE(page->listLanguageBox->activeSelf());
  EXPECT_TRUE(page->mesSetting->activeSelf()) << "one press closes the front box only";
  TapKey(engine::Key::Back);
  StepFrames(20);
  EXPECT_FALSE(page->mesSetting->activeSelf());
}

// The two resuming presses come before the frames in which the box closes, so the second one meets
// a box that is already on its way out.
TEST_F(MainPageBoxes, TheBackKeyResumesAPausedRunOnce) {
  page->ClickPlayGame(false);
  // Waits for the run to begin, up to 600 frames, since pausing is tested on a run in play.
  for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  StepFrames(10);
  TapKey(engine::Key::Back);  // pauses
  ASSERT_TRUE(page->mesPauseGame->activeSelf());
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  TapKey(engine::Key::Back);  // resumes: the countdown starts
  TapKey(engine::Key::Back);  // a second press while it closes does nothing more
  StepFrames(30);
  EXPECT_FALSE(page->mesPauseGame->activeSelf());
  EXPECT_TRUE(page->mesCountTime->activeSelf());
  int numbers = 0;
  for (size_t i = 0; i < page->mesCountTime->childCount(); ++i)
    numbers += page->mesCountTime->GetChild(i)->name().rfind("EffectCountTime", 0) == 0;
  EXPECT_EQ(numbers, 1) << "one countdown";
  EXPECT_EQ(world().time().timeScale(), 0.0f) << "frozen until the count ends";
}

// The rate box is read in Vietnamese, which tests the translated text, the colour tag kept in it
// and the choice of fonts; the other boxes are read in English.
TEST_F(MainPageBoxes, TheTextBoxesShowTheirTextsAndTheirButtonsDoWhatTheySay) {
  Modules::indexLanguage = 10;  // Vietnamese
  Open("ButtonRateClick");
  auto* rate = page->rateBox->GetComponent<MessageRate>();
  EXPECT_EQ(Text(rate->textTitle), "ĐÁNH GIÁ");
  EXPECT_EQ(Text(rate->textNote), "<color=green>Chấm điểm</color> và viết đánh giá.");
  EXPECT_EQ(rate->textNote->font(), AllLanguages::FontB());
  EXPECT_EQ(rate->textButton->font(), AllLanguages::FontA());
  rate->ButtonRateClick();
  EXPECT_EQ(Modules::clickRate, 1);
  // The flag must be in the save as well as in memory, so that the rating is still known at the
  // next launch.
  EXPECT_EQ(SaveLoadData::LoadData("SaveRateGame", true), "1");
  StepFrames(20);
  EXPECT_FALSE(page->rateBox->activeSelf());
  EXPECT_TRUE(page->CheckNoMessageShow()) << "the rate button opens nothing else";

  // The language is changed before the next box opens, so that its texts are filled in English.
  Modules::indexLanguage = 0;
  Open("ButtonInviteFacebook");
  auto* invite = page->inviteFBBox->GetComponent<MessageInviteFB>();
  EXPECT_NE(Text(invite->textNote).find("(300 coins/ friend)"), std::string::npos);
  const int coins = Modules::totalCoin;
  invite->ButtonInviteClick();
  StepFrames(20);
  EXPECT_FALSE(page->inviteFBBox->activeSelf());
  EXPECT_EQ(Modules::totalCoin, coins) << "inviting only closes the box";

  Open("ButtonShareFacebook");
  auto* share = page->shareFBBox->GetComponent<MessageShareFB>();
  EXPECT_EQ(Text(share->textButton), "SHARE NOW");
  share->ButtonShareClick();
  StepFrames(20);
  EXPECT_FALSE(page->shareFBBox->activeSelf());
}

// Runs each gift box through its whole visit: opening, first check, a press without a video, the
// next clock check, closing and opening again. The owned total of 4 must come through unchanged.
TEST_F(MainPageBoxes, TheFreeGiftBoxesAreReadyAtOnceButNoAdvertIsThereSoNothingIsGranted) {
  struct Case {
    const char* button;
    ObjectRef PageMainGame::*box;
    const char* prefix;
    int* owned;
    const char* title;
  } cases[] = {
      {"ButtonKeyMenuClick", &PageMainGame::getKeysBox, "GetKey", &Modules::totalKey, "GET KEYS"},
      {"ButtonSkisMenuClick", &PageMainGame::getSkisBox, "GetSkis", &Modules::totalSkis,
       "GET HOVERBOARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    *c.owned = 4;
    StoreClaim(c.prefix, -120);  // claimed two minutes ago
    // Not through Open, whose 20 frames would run past the first check and hide the waiting text.
    page->CallMethod(c.button);
    // Both boxes are found and driven by their common type, so the same steps serve keys and
    // hoverboards.
    auto* gift = (page->*c.box)->GetComponent<CooldownBox>();
    ASSERT_NE(gift, nullptr);
    // The bar starts empty: "Please wait!" until the first check, then "Click view".
    EXPECT_EQ(Text(gift->textStatus), "Please wait!");
    EXPECT_EQ(Text(gift->textTitle), c.title);
    EXPECT_EQ(gift->textInfo->font(), AllLanguages::FontB());
    StepFrames(2);
    // The first check has passed by now: the button is free, the text invites a press and the bar
    // is full.
    EXPECT_TRUE(gift->allowClick);
    EXPECT_EQ(Text(gift->textStatus), "Click view");
    EXPECT_FLOAT_EQ(gift->runProgress->fillAmount(), 1.0f);

    gift->ButtonViewAdsClick();
    EXPECT_EQ(Text(gift->textStatus), "No video available right now");
    EXPECT_EQ(*c.owned, 4) << "no reward without a watched video";
    EXPECT_TRUE((page->*c.box)->activeSelf()) << "the box stays open";
    // The claim time was taken, so the clock check passes and the status stays.
    StepSeconds(2.5);
    EXPECT_EQ(Text(gift->textStatus), "No video available right now");
    EXPECT_EQ(*c.owned, 4);

    gift->ButtonCloseClick();
    StepSeconds(0.5);
    EXPECT_FALSE((page->*c.box)->activeSelf());
    // Opening again shows the ready status, not the old failure.
    page->CallMethod(c.button);
    StepFrames(2);
    // The status is worked out anew at each opening, so the message of the failed try must be
    // gone.
    EXPECT_EQ(Text(gift->textStatus), "Click view");
    gift->ButtonCloseClick();
    StepSeconds(0.5);
  }
}

// A claim stored in the future can only mean that the clock went back, and the box answers by
// taking the whole owned total. The loss must reach memory, the save and the menu's label alike.
TEST_F(MainPageBoxes, AClockSetBackBehindTheLastClaimForfeitsTheOwnedTotalAndClosesTheBox) {
  struct Case {
    const char* button;
    ObjectRef PageMainGame::*box;
    const char* prefix;
    int* owned;
    const char* saveKey;
    TextRef PageMainGame::*menuLabel;
  } cases[] = {
      {"ButtonKeyMenuClick", &PageMainGame::getKeysBox, "GetKey", &Modules::totalKey, "SaveKey",
       &PageMainGame::textTotalKeys},
      {"ButtonSkisMenuClick", &PageMainGame::getSkisBox, "GetSkis", &Modules::totalSkis, "SaveSkis",
       &PageMainGame::textTotalSkis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    *c.owned = 7;
    // Opened one hour before the stored claim, the box must close by itself within the frames that
    // Open runs.
    StoreClaim(c.prefix, 3600);  // an hour ahead of the clock
    Open(c.button);
    EXPECT_EQ(*c.owned, 0);
    EXPECT_EQ(SaveLoadData::LoadData(c.saveKey, true), "0");
    EXPECT_EQ(Text(page->*c.menuLabel), "0");
    EXPECT_FALSE((page->*c.box)->activeSelf());
    // The claim time starts again from now.
    const Modules::DateTime stored = Modules::LoadOldDateTime(c.prefix);
    EXPECT_LE(CooldownBox::SecondsBetween(stored, Modules::LocalNow()), 2);
    // Not negative, so the new claim time is no longer ahead of the clock and the next opening is
    // not punished again.
    EXPECT_GE(CooldownBox::SecondsBetween(stored, Modules::LocalNow()), 0);
  }
}

// Calls the reward directly, as no video can be watched here. The kind is written to
// itemBonusViewAds before each call.
TEST_F(MainPageBoxes, AWatchedVideoGrantsItsKind) {
  auto* keys = page->getKeysBox->GetComponent<CooldownKey>();
  auto* skis = page->getSkisBox->GetComponent<CooldownSkis>();
  Modules::totalKey = 1;
  // Two below would fit the reward exactly; from 9998 the sum of 10000 passes the cap and must be
  // cut to 9999.
  Modules::totalSkis = 9998;
  Modules::itemBonusViewAds = "Key";
  keys->CallReward();
  EXPECT_EQ(Modules::totalKey, 2);
  Modules::itemBonusViewAds = "Skis";
  skis->CallReward();
  EXPECT_EQ(Modules::totalSkis, Modules::maxHoverboard) << "two hoverboards, up to the cap";
  EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "9999");
}

// Needs no scene, as the function works on its two dates alone. The result is negative when the
// second date is earlier, which is how a clock set back shows itself: 1 March to 28 February 2023
// is one day back, -86400. In the leap year 2024 ten seconds before and ten after midnight make
// 20.
TEST(CooldownTime, SecondsBetweenCountsAcrossDaysMonthsAndLeapYears) {
  struct Case {
    Modules::DateTime from, to;
    long long seconds;
  } cases[] = {
      {{2024, 2, 28, 23, 59, 50}, {2024, 2, 29, 0, 0, 10}, 20},
      {{2024, 12, 31, 12, 0, 0}, {2025, 1, 1, 12, 0, 0}, 86400},
      {{2023, 3, 1, 0, 0, 0}, {2023, 2, 28, 0, 0, 0}, -86400},
      {{2000, 1, 1, 0, 0, 0}, {2000, 1, 1, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CooldownBox::SecondsBetween(c.from, c.to), c.seconds);
}

// The bonus adds 5000 coins, 10 to 5010, and a hoverboard that is already in the list must not be
// added again.
TEST_F(MainPageBoxes, TheFirstWinBonusIsGrantedOnceAndThenTheRunSimplyEnds) {
  auto* buyKeys = Modules::mesNotEnoughKey->GetComponent<MessageBuyKeys>();
  Modules::totalCoin = 10;
  Modules::listSkisUnlock = {"001", "002"};  // the reward hoverboard already owned
  Modules::statusGame = StatusGame::over;
  Modules::mesNotEnoughKey->SetActive(true);
  buyKeys->ButtonCancel();
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::totalCoin, 5010);
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002"})) << "not twice";
  EXPECT_TRUE(Modules::bonusFirstBox->activeSelf());
  // Only the start of the saved text is checked: the granted flag, then the separator before
  // whatever follows.
  EXPECT_EQ(SaveLoadData::LoadData("SaveBonusWinFirst", true).substr(0, 2), "1;");

  // The next run that lacks keys ends without a second bonus.
  Modules::bonusFirstBox->SetActive(false);
  // The flag bonusFirst is still 1 from the first cancel, so this one must leave coins and bonus
  // box alone.
  Modules::mesNotEnoughKey->SetActive(true);
  buyKeys->ButtonCancel();
  EXPECT_EQ(Modules::totalCoin, 5010);
  EXPECT_FALSE(Modules::bonusFirstBox->activeSelf());
}

}  // namespace
