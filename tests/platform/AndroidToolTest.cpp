// The advert bridge: every call's debug line, native method and arguments; the reward registry
// with its rewards, refusals and the request paid once; the house cards of the desktop's native
// layer (closed early, switched off); and the free-key box from its button to the saved keys.
#include <cstdlib>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "NativeLayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "floor/GameSettings.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "pages/CooldownKey.h"
#include "platform/AndroidTool.h"
#include "platform/DesktopActivity.h"
#include "roof/PageMainGame.h"

namespace {

using testing_support::GameFixture;

// A native side that only notes what it was asked.
class RecordingActivity : public NativeActivity {
 public:
  struct Call {
    std::string method;
    std::vector<std::string> args;
  };
  void Call(const std::string& method, const std::vector<std::string>& args) override {
    calls.push_back({method, args});
  }
  bool CanShowVideo() const override { return true; }
  // The word struct is needed here: the method Call hides the type of the same name within the
  // class.
  std::vector<struct Call> calls;
};

// Collects every log line, debug lines included, while it lives.
class LogLines {
 public:
  // The old level is remembered before it is changed. The sink holds the address of this object,
  // so the object must stay where it is while it lives, and the destructor takes the sink out
  // before the lines are gone.
  LogLines() : level_(engine::Log::Level()) {
    engine::Log::SetLevel(engine::LogLevel::Debug);
    // Each line is copied into a string, since the view need not stay valid after the call.
    engine::Log::SetSink(
        [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogLines() {
    engine::Log::SetSink({});
    engine::Log::SetLevel(level_);
  }
  // Asks for the whole line, not a part of it, so the exact wording is tested.
  bool Has(const std::string& line) const {
    for (const std::string& l : lines)
      if (l == line) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  engine::LogLevel level_;
};

// A component whose method counts the completions it is called for.
class Rewarded : public engine::Script<Rewarded> {
 public:
  // Callbacks are given as a component and a method name, so Grant has to be registered under the
  // name that the tests pass.
  static void RegisterMethods(engine::MethodRegistry<Rewarded>& r) {
    r.Add("Grant", &Rewarded::Grant);
  }
  void Grant() { ++grants; }
  int grants = 0;
};

class Bridge : public GameFixture {
 protected:
  // Puts the recorder in place of the bridge's native side. The fixture shares ownership of it, so
  // the tests can read the calls afterwards.
  void SetUp() override {
    tool = &AndroidTool::single();
    native = std::make_shared<RecordingActivity>();
    tool->jo = native;
  }
  AndroidTool* tool = nullptr;
  std::shared_ptr<RecordingActivity> native;
};

TEST_F(Bridge, EachCallWritesItsLineAndCallsItsNativeMethod) {
  // The calls are lambdas without captures, which turn into plain function pointers, so one table
  // can hold them. The request type goes over as the text of its number: "2" for video and "1" for
  // AddCoin.
  struct Case {
    void (*call)(AndroidTool&);
    const char* line;  // "" for a call without a line
    const char* method;
    std::vector<std::string> args;
  } cases[] = {
      {[](AndroidTool& t) { t.Ad1Func(AndroidToolEnum::video); },
       "视频广告video",
       "GameVideo1",
       {"2"}},
      {[](AndroidTool& t) { t.Ad1Func(AndroidToolEnum::AddCoin); },
       "视频广告AddCoin",
       "GameVideo1",
       {"1"}},
      {[](AndroidTool& t) { t.Ad2Func(); }, "插屏广告", "ChaPing", {}},
      {[](AndroidTool& t) { t.ShowBanner(); }, "", "ShowBanner", {}},
      {[](AndroidTool& t) { t.HideBanner(); }, "", "HideBanner", {}},
      {[](AndroidTool& t) { t.KeFu(); }, "Kefu", "KeFu", {}},
      {[](AndroidTool& t) { t.MoreGame(); }, "MoreGame", "MoreGame", {}},
      {[](AndroidTool& t) { t.Hide(); }, "Hide", "Hide", {}},
      {[](AndroidTool& t) { t.QuitGame(); }, "QuitGame", "QuitGame", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    native->calls.clear();
    // Made anew for each case, just before the call, so it holds the lines of this call alone. For
    // a case without a line it must stay completely empty.
    LogLines log;
    c.call(*tool);
    ASSERT_EQ(native->calls.size(), 1u);
    EXPECT_EQ(native->calls[0].method, c.method);
    EXPECT_EQ(native->calls[0].args, c.args);
    if (*c.line)
      EXPECT_TRUE(log.Has(c.line));
    else
      EXPECT_TRUE(log.lines.empty());
  }
  EXPECT_STREQ(AndroidTool::gameVideo1, "GameVideo1");
  EXPECT_STREQ(AndroidTool::gameVideo2, "ChaPing");
}

TEST_F(Bridge, TheBridgeObjectIsMadeOnceAndOutlivesASceneLoad) {
  EXPECT_EQ(&AndroidTool::single(), tool);
  EXPECT_EQ(tool->gameObject().name(), "AndroidObj");
  // The number of the request type picks the slot, so a video request, number 2, waits in the last
  // of the three.
  EXPECT_EQ(tool->actions.size(), 3u) << "one slot per request type";
  world().RegisterScene("Other", [](engine::World& w) { w.CreateObject("Other"); });
  world().LoadScene("Other");
  ASSERT_NE(world().Find("AndroidObj"), nullptr);
  EXPECT_EQ(&AndroidTool::single(), tool);
}

// The kind is set first, the box is registered as the callback, and the completion message then
// names the request type. A key adds 1 and skis add 2, so 9998 stops at 9999. A kind the box does
// not pay changes nothing, and neither does a reply that is no number, is out of range, or names a
// type with no callback.
TEST_F(Bridge, ACompletionPaysTheRewardOfItsKindOnceAndNothingElse) {
  struct Case {
    const char* kind;   // itemBonusViewAds
    const char* reply;  // the completion message's text
    int keys, skis;     // owned before
    int keysAfter, skisAfter;
    const char* logged;  // an error or warning line, or ""
  } cases[] = {
      {"Key", "2", 3, 0, 4, 0, ""},
      {"Skis", "2", 0, 5, 0, 7, ""},
      {"Skis", "2", 0, 9998, 0, 9999, ""},
      {"DoubleCoins", "2", 3, 5, 3, 5, ""},
      {"Key", "7", 3, 0, 3, 0, "names no request type"},
      {"Key", "two", 3, 0, 3, 0, "names no request type"},
      {"Key", "", 3, 0, 3, 0, "names no request type"},
      {"Key", "0", 3, 0, 3, 0, "此委托没有数据None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " / '" + c.reply + "'");
    Modules::totalKey = c.keys;
    Modules::totalSkis = c.skis;
    Modules::itemBonusViewAds = c.kind;
    auto* box = world().CreateObject("Box")->AddComponent<CooldownKey>();
    tool->CallAdEvent(AndroidToolEnum::video, {box, "CallReward"});
    // Opened after the registration, so an expected warning must come from the completion itself.
    LogLines log;
    tool->AdSuccessCallBack(c.reply);
    EXPECT_EQ(Modules::totalKey, c.keysAfter);
    EXPECT_EQ(Modules::totalSkis, c.skisAfter);
    if (*c.logged) {
      bool found = false;
      for (const std::string& l : log.lines) found |= l.find(c.logged) != std::string::npos;
      EXPECT_TRUE(found);
    }
    // A refused reply leaves its callback waiting for video. Removing the box keeps it from being
    // paid by a later row's completion.
    world().DestroyImmediate(&box->gameObject());
  }
  // The last row that paid skis saved 9999. Later rows set other numbers in memory only, so the
  // stored value must still be that one.
  EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "9999") << "the rewards are saved";
}

// The two ways of paying nothing are told apart by their log lines: a request already paid reports
// a second completion, while a callback that was taken out leaves its slot empty and reports no
// data for video.
TEST_F(Bridge, ARequestIsPaidOnceAndARemovedCallbackIsNotCalled) {
  auto* r = world().CreateObject("R")->AddComponent<Rewarded>();
  tool->CallAdEvent(AndroidToolEnum::video, {r, "Grant"});
  tool->AdSuccessCallBack("2");
  tool->AdSuccessCallBack("2");
  EXPECT_EQ(r->grants, 1) << "a repeated completion pays nothing";
  EXPECT_TRUE(LoggedContaining("second completion"));

  tool->CallAdEvent(AndroidToolEnum::video, {r, "Grant"});
  // The pair must name the same component and method as the one registered.
  tool->RemoveEvent(AndroidToolEnum::video, {r, "Grant"});
  EXPECT_TRUE(tool->actions[2].empty());
  tool->AdSuccessCallBack("2");
  EXPECT_EQ(r->grants, 1);
  EXPECT_TRUE(LoggedContaining("此委托没有数据video"));

  // A callback whose component is gone is skipped.
  tool->CallAdEvent(AndroidToolEnum::video, {r, "Grant"});
  world().DestroyImmediate(&r->gameObject());
  // There is nothing left to read the count from, so the step passes when the completion ends
  // without touching the destroyed component.
  tool->AdSuccessCallBack("2");
}

// The desktop's native layer: the house cards.
class HouseCards : public GameFixture {
 protected:
  void SetUp() override {
    layer = std::make_unique<testing_support::ScopedNativeLayer>();
    tool = &AndroidTool::single();
    reward = world().CreateObject("R")->AddComponent<Rewarded>();
  }
  // The environment belongs to the whole process. Clearing the variable here, even after a failed
  // check, keeps adverts from staying switched off for the tests that follow.
  void TearDown() override { unsetenv("LANERUSH_ADVERTS"); }
  // Looks the card up on each call and gives null until the first one has been made, so checks
  // that expect no card accept null as well as a hidden one.
  AdvertCard* Card() {
    engine::GameObject* card = tool->gameObject().Find("AdvertCanvas/AdvertCard");
    return card ? card->GetComponent<AdvertCard>() : nullptr;
  }
  std::unique_ptr<testing_support::ScopedNativeLayer> layer;
  AndroidTool* tool = nullptr;
  Rewarded* reward = nullptr;
};

TEST_F(HouseCards, ARewardedCardPaysOnlyWhenItHasRunToTheEnd) {
  tool->CallAdEvent(AndroidToolEnum::video, {reward, "Grant"});
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Card()->showing());
  EXPECT_TRUE(Card()->buttonClose->gameObject().activeSelf()) << "it may be given up";
  StepSeconds(2);
  Card()->buttonClose->Click();
  EXPECT_FALSE(Card()->showing());
  // Waits for the full length after the card was closed, so a countdown that went on behind it
  // would be caught paying.
  StepSeconds(AdvertCard::kRewardedSeconds);
  EXPECT_EQ(reward->grants, 0) << "closed early: nothing";

  tool->CallAdEvent(AndroidToolEnum::video, {reward, "Grant"});
  // Paused runs freeze the game clock; the card counts in unscaled time.
  world().time().SetTimeScale(0);
  // With the time scale at 0 game time stands still, and the tenth of a second puts the card just
  // past its end. Staying open for another full length must not pay again.
  StepSeconds(AdvertCard::kRewardedSeconds + 0.1);
  EXPECT_EQ(reward->grants, 1);
  EXPECT_TRUE(Card()->showing()) << "the player closes it";
  StepSeconds(AdvertCard::kRewardedSeconds);
  EXPECT_EQ(reward->grants, 1);
  Card()->buttonClose->Click();
  EXPECT_FALSE(Card()->showing());
}

TEST_F(HouseCards, AnInterstitialClosesOnlyAfterItsCountdownAndNeverCoversARun) {
  // The same call is made in both states of the game, so the state alone decides whether a card
  // appears.
  Modules::statusGame = StatusGame::play;
  tool->Ad2Func();
  EXPECT_TRUE(Card() == nullptr || !Card()->showing()) << "the run goes on: no card over it";
  Modules::statusGame = StatusGame::over;
  tool->Ad2Func();
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Card()->showing());
  // Unlike a rewarded card, this one offers no way out until its countdown, which starts at 3, has
  // passed.
  EXPECT_FALSE(Card()->buttonClose->gameObject().activeSelf());
  EXPECT_EQ(Card()->textCount->text(), "3");
  StepSeconds(AdvertCard::kInterstitialSeconds + 0.1);
  EXPECT_TRUE(Card()->buttonClose->gameObject().activeSelf());
  Card()->buttonClose->Click();
  EXPECT_FALSE(Card()->showing());
}

// With the variable set to "off", the interstitial, banner and rewarded request are all tried. The
// wait is a second longer than a rewarded card runs, so a reward counted down without a card would
// show as well.
TEST_F(HouseCards, AdvertsSwitchedOffShowNothingAndPayNothing) {
  setenv("LANERUSH_ADVERTS", "off", 1);
  EXPECT_FALSE(tool->CanShowVideo());
  tool->Ad2Func();
  tool->ShowBanner();
  tool->CallAdEvent(AndroidToolEnum::video, {reward, "Grant"});
  StepSeconds(AdvertCard::kRewardedSeconds + 1);
  EXPECT_TRUE(Card() == nullptr || !Card()->showing());
  EXPECT_EQ(tool->gameObject().Find("AdvertCanvas/AdvertBanner"), nullptr);
  EXPECT_EQ(reward->grants, 0);
}

TEST_F(HouseCards, ThePlatformActionsOpenTheOperatorsAddressesAndQuit) {
  tool->KeFu();
  tool->MoreGame();
  tool->Hide();
  // A copy of the list, taken before the second part of the test; the later count is read from the
  // device again.
  const std::vector<std::string> opened = world().device().openedUrls();
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], GameSettings::Get("customerService"));
  EXPECT_EQ(opened[1], GameSettings::Get("moreGames"));
  EXPECT_EQ(opened[2], GameSettings::Get("privacyPolicy"));
  // The variable replaces the configured address, and one that is not https must open nothing, so
  // the count stays at 3. It is cleared straight away because TearDown clears only the adverts
  // switch.
  setenv("LANERUSH_MORE_GAMES", "javascript:alert(1)", 1);
  tool->MoreGame();
  unsetenv("LANERUSH_MORE_GAMES");
  EXPECT_EQ(world().device().openedUrls().size(), 3u);
  EXPECT_FALSE(world().device().quitRequested());
  tool->QuitGame();
  EXPECT_TRUE(world().device().quitRequested());
}

// The free-key box on the main page, from its button to the saved keys.
class FreeKeyBox : public GameFixture {};

TEST_F(FreeKeyBox, TheRewardedCardsCompletionGrantsTheKeyOnceAndItIsSaved) {
  LoadMainScene();
  testing_support::ScopedNativeLayer layer;
  PageMainGame* page = PageMainGame::Main();
  ASSERT_NE(page, nullptr);
  // The number owned at the start is noted, so the checks compare with it and need no fixed
  // amount.
  const int keys = Modules::totalKey;
  page->ButtonKeyMenuClick();
  AndroidTool& tool = AndroidTool::single();
  // Finds the card afresh each time; the interstitial and the rewarded card both appear at this
  // path, and the flag "rewarded" tells them apart.
  auto card = [&] {
    return tool.gameObject().Find("AdvertCanvas/AdvertCard")->GetComponent<AdvertCard>();
  };
  ASSERT_TRUE(card()->showing()) << "the menu button shows an interstitial first";
  StepSeconds(AdvertCard::kInterstitialSeconds + 0.1);
  card()->buttonClose->Click();
  // The free-key box needs these frames after the interstitial is closed before it accepts a
  // click.
  StepFrames(20);
  auto* box = page->getKeysBox->GetComponent<CooldownKey>();
  ASSERT_TRUE(box->allowClick);

  box->ButtonViewAdsClick();
  ASSERT_TRUE(card()->showing());
  EXPECT_TRUE(card()->rewarded);
  EXPECT_EQ(Modules::totalKey, keys) << "nothing before the video has run";
  // Runs the card just past its end, where the key is granted while the card is still open. The
  // repeated message after it finds the request already paid.
  StepSeconds(AdvertCard::kRewardedSeconds + 0.1);
  EXPECT_EQ(Modules::totalKey, keys + 1);
  tool.AdSuccessCallBack("2");  // a repeated message
  StepSeconds(1);
  EXPECT_EQ(Modules::totalKey, keys + 1);
  card()->buttonClose->Click();

  RelaunchGame();
  // The key count is loaded from the profile, so the reward must have been saved when it was
  // granted.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalKey, keys + 1);
}

}  // namespace
