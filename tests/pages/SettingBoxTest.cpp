// The settings box on the main page: each setting's value labels and saves, the sensitivity
// and the swipe thresholds it gives, the sounds, the keys, the privacy policy and quitting, and
// the language list that changes every text of the game at once.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "NativeLayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/GameSettings.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "pages/ButtonLanguage.h"
#include "pages/MessageListLanguage.h"
#include "pages/MessagePauseGame.h"
#include "pages/MessageSetting.h"
#include "platform/OperatorAddress.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

class SettingBox : public GameFixture {
 protected:
  // Goes in through the real settings button and gives the opening 20 frames. The pointers belong
  // to this load of the scene; the test that relaunches the game reads Modules afterwards, not
  // these. A failed assertion here keeps the test body from running.
  void SetUp() override {
    LoadMainScene();
    page = PageMainGame::Main();
    ASSERT_NE(page, nullptr);
    page->ButtonSettingClick();
    StepFrames(20);
    box = page->mesSetting.get();
    setting = box->GetComponent<MessageSetting>();
    list = page->listLanguageBox->GetComponent<MessageListLanguage>();
    ASSERT_TRUE(box->activeSelf());
  }

  // Silences the shared voices, so that a click found afterwards was started by the action under
  // test. The pool may hold empty references, which are skipped.
  void StopSounds() {
    for (auto& source : *Modules::audioSource)
      if (source) source->Stop();
  }
  // Compares the clip as well as the playing state, because the voices are shared and another
  // sound may be running on one of them.
  bool ClickPlaying() const {
    for (auto& source : *Modules::audioSource)
      if (source && source->isPlaying() && source->clip == Modules::audioButton) return true;
    return false;
  }
  // Reads the stored text itself instead of the value in Modules, so a setting that changed in
  // memory but was not written is noticed.
  static std::string Saved(const std::string& key) { return SaveLoadData::LoadData(key, true); }

  // Opens the language list from the settings box and returns its active rows.
  std::vector<GameObject*> OpenList() {
    // The rows are collected after 20 frames, when the list has been filled. They are good for
    // this opening; the next one makes its copies anew, so call this again instead of keeping the
    // pointers.
    setting->ButtonLanguageClick();
    StepFrames(20);
    std::vector<GameObject*> rows;
    GameObject* content = list->contentList.get();
    for (size_t i = 0; i < content->childCount(); ++i)
      if (content->GetChild(i)->activeSelf()) rows.push_back(content->GetChild(i));
    return rows;
  }

  PageMainGame* page = nullptr;
  GameObject* box = nullptr;
  MessageSetting* setting = nullptr;
  MessageListLanguage* list = nullptr;
};

TEST_F(SettingBox, EachControlShowsItsValuesAndSavesEverySetting) {
  // The label is a pointer to a member, so one table serves all the controls of the live box. Each
  // list of values ends on the default it started from: the effects go from 0 to 2, 1 and back to
  // 0, shown as Low, Medium and High.
  struct Case {
    const char* method;
    int* field;
    TextRef MessageSetting::*label;
    std::vector<int> values;          // after each press, from the defaults
    std::vector<std::string> labels;  // the value label after each press
  } cases[] = {
      {"ButtonVolumeBGClick",
       &Modules::volumeBackground,
       &MessageSetting::valueVolumeBG,
       {0, 1},
       {"Off", "On"}},
      {"ButtonVolumeATClick",
       &Modules::volumeAction,
       &MessageSetting::valueVolumeAT,
       {0, 1},
       {"Off", "On"}},
      {"ButtonReducedEffects",
       &Modules::reducedEffect,
       &MessageSetting::valueReducedEffect,
       {2, 1, 0},
       {"Low", "Medium", "High"}},
      {"ButtonCountryEnemy",
       &Modules::countryEnemy,
       &MessageSetting::valueCountryEnemy,
       {0, 1},
       {"Friend", "Country"}},
      {"ButtonCurvedWorld",
       &Modules::curvedWorld,
       &MessageSetting::valueCurvedWorld,
       {0, 1},
       {"Off", "On"}},
  };
  // The starting values are checked first because the table counts its presses from them.
  EXPECT_EQ(setting->valueLanguage->text(), "EN");
  EXPECT_EQ(setting->valueVolumeBG->text(), "On");
  EXPECT_EQ(setting->valueReducedEffect->text(), "High");
  EXPECT_EQ(setting->valueCountryEnemy->text(), "Country");
  EXPECT_FLOAT_EQ(setting->sliderSensitivity->value(), 0.6f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    for (size_t i = 0; i < c.values.size(); ++i) {
      setting->CallMethod(c.method);
      EXPECT_EQ(*c.field, c.values[i]);
      EXPECT_EQ((setting->*c.label)->text(), c.labels[i]);
    }
  }
  // Nothing changes the sky effect; its row shows the value for 0.
  EXPECT_EQ(setting->valueSkyEffect->text(), "Off");

  // Every change writes all eight keys; the language by its code.
  Modules::indexLanguage = 6;
  // Language and sounds are set behind the box's back, and a single press on the effects row has
  // to write them too. That press moves the effects from 0 to 2, which is why "2" is expected; the
  // language index 6 is stored as "SA".
  Modules::volumeAction = 0;
  setting->ButtonReducedEffects();
  const std::pair<const char*, const char*> saved[] = {
      {"SaveSetLanguage", "SA"},  {"SaveSetVolumeBG", "1"}, {"SaveSetVolumeAT", "0"},
      {"SaveReducedEffect", "2"}, {"SaveSkyEffect", "0"},   {"SaveSensitivity", "60"},
      {"SaveCountryEnemy", "1"},  {"SaveCurvedWorld", "1"},
  };
  for (auto [key, value] : saved) EXPECT_EQ(Saved(key), value) << key;
}

// The setting starts switched on, so the first press must hide the object and the second must show
// it again. The object is handed to the box before the first press.
TEST_F(SettingBox, TheCurvedWorldObjectIsActiveExactlyWhileTheSettingIsOn) {
  GameObject* curve = world().CreateObject("CurvedWorld");
  setting->curvedWorld = curve;
  setting->ButtonCurvedWorld();
  EXPECT_FALSE(curve->activeSelf());
  setting->ButtonCurvedWorld();
  EXPECT_TRUE(curve->activeSelf());
}

TEST_F(SettingBox, TheSensitivitySliderSetsTheSwipeThresholds) {
  // The rows fit 60 minus a fifth of the sensitivity, rounded: 60 gives 48 and 100 gives 40. A
  // slider at 0.555 is first rounded to 56, and 60 minus 11.2 is 48.8, which becomes 49.
  struct Case {
    float slider;
    int sensitivity;
    float threshold;  // the thresholds are 50 before the adjustment
  } cases[] = {{0.0f, 0, 60}, {0.6f, 60, 48}, {1.0f, 100, 40}, {0.555f, 56, 49}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slider);
    setting->sliderSensitivity->SetValue(c.slider);
    EXPECT_EQ(Modules::valueSensitivity, c.sensitivity);
    // The unadjusted distance must stay at 50 through all the rows. If the adjustment started from
    // the last threshold instead, moving the slider back and forth would make the values drift.
    EXPECT_FLOAT_EQ(page->originSwipeDistX, 50);
    EXPECT_FLOAT_EQ(page->minSwipeDistX, c.threshold);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, c.threshold);
    EXPECT_EQ(Saved("SaveSensitivity"), std::to_string(c.sensitivity));
  }
  // Opening the box again shows the saved value without saving anything.
  Modules::valueSensitivity = 30;
  // "56" was written by the last row of the table. If placing the slider at 0.3 ran the same
  // handler as a move by the player, the stored text would turn into "30".
  setting->StartShowMessage();
  EXPECT_FLOAT_EQ(setting->sliderSensitivity->value(), 0.3f);
  EXPECT_EQ(Saved("SaveSensitivity"), "56");
}

// The voices are stopped first, because a click left over from opening the box would count as one
// from the sound button. Turning sounds off must be silent itself; turning them on must be heard.
TEST_F(SettingBox, SoundsOffPlaysNoClickAndMusicOffKeepsPlayingSilently) {
  StopSounds();
  setting->ButtonVolumeATClick();  // off
  EXPECT_FALSE(ClickPlaying());
  setting->ButtonVolumeATClick();  // on again: the click confirms it
  EXPECT_TRUE(ClickPlaying());

  auto* music = page->gameObject().GetComponent<engine::AudioSource>();
  ASSERT_NE(music, nullptr);
  setting->ButtonVolumeBGClick();
  // Music off means volume 0 on a source that keeps running with the same clip, so turning it on
  // again needs no restart.
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->volume, 0.0f);
  EXPECT_EQ(music->clip, Modules::audioBackgrond);
  setting->ButtonVolumeBGClick();
  EXPECT_EQ(music->volume, 1.0f);
}

// No row is picked when the box opens, so the first Down lands on row 0 and the second on row 1.
// The focus mark has to leave the old row as it reaches the new one.
TEST_F(SettingBox, KeysPickARowPressItAndMoveTheSlider) {
  TapKey(engine::Key::Down);  // the language row
  TapKey(engine::Key::Down);  // the music row
  EXPECT_EQ(setting->keyRow, 1);
  EXPECT_TRUE(setting->keyRows[1]->Find("Focus")->activeSelf());
  EXPECT_FALSE(setting->keyRows[0]->Find("Focus")->activeSelf());
  TapKey(engine::Key::Return);
  EXPECT_EQ(Modules::volumeBackground, 0);

  // Three more presses lead from row 1 to row 4. There Right and Left move the sensitivity in
  // steps of 5: 60 becomes 65, then two steps back give 55.
  for (int i = 0; i < 3; ++i) TapKey(engine::Key::Down);  // sounds, effects, sensitivity
  TapKey(engine::Key::Right);
  EXPECT_EQ(Modules::valueSensitivity, 65);
  TapKey(engine::Key::Left);
  TapKey(engine::Key::Left);
  EXPECT_EQ(Modules::valueSensitivity, 55);
  // Four presses go from row 4 up to row 0; the fifth passes the top and lands on the last row.
  TapKey(engine::Key::Up);
  TapKey(engine::Key::Up);
  TapKey(engine::Key::Up);
  TapKey(engine::Key::Up);
  TapKey(engine::Key::Up);
  EXPECT_EQ(setting->keyRow, static_cast<int>(setting->keyRows.size()) - 1) << "wraps round";

  // The box plays its closing animation before it is deactivated, hence the frames before the
  // check.
  TapKey(engine::Key::Back);
  StepFrames(20);
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(SettingBox, ThePrivacyPolicyOpensTheOperatorsHttpsAddressOnly) {
  testing_support::ScopedNativeLayer nativeLayer;
  setting->ButtonPrivacyPolicy();
  ASSERT_EQ(world().device().openedUrls().size(), 1u);
  EXPECT_EQ(world().device().openedUrls()[0], GameSettings::Get("privacyPolicy"));

  const std::pair<const char*, bool> addresses[] = {
      {"https://lanerush.example.com/privacy", true},
      {"http://lanerush.example.com/privacy", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///privacy", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n", false},
      {"", false},
  };
  for (auto [address, ok] : addresses) EXPECT_EQ(IsOpenableAddress(address), ok) << address;
}

// The device notes the request instead of ending the process, so the test can compare the state
// before and after the press.
TEST_F(SettingBox, QuitAsksTheDeviceToQuit) {
  EXPECT_FALSE(world().device().quitRequested());
  setting->ButtonQuitGame();
  EXPECT_TRUE(world().device().quitRequested());
}

// Row i must stand for language i in its name, font, flag and index, since the index is what a
// click passes on. The count is asserted first because the loop uses it to index the language
// tables.
TEST_F(SettingBox, TheListOffersEveryLanguageInItsOwnNameAndFontAndRowsDoNotPileUp) {
  std::vector<GameObject*> rows = OpenList();
  ASSERT_EQ(rows.size(), 11u);
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* name = rows[i]->Find("Name")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(name->text(), AllLanguages::listLanguage[i]);
    EXPECT_EQ(name->font(), AllLanguages::listFontLangA[i]);
    EXPECT_EQ(rows[i]->GetComponent<ButtonLanguage>()->indexLang, static_cast<int>(i));
    auto* flag = rows[i]->Find("Avatar")->GetComponent<engine::ui::Image>();
    EXPECT_EQ(flag->sprite().texture, AllLanguages::listIconLang[i].texture);
  }
  // The second opening must again give 11 rows. If the copies of the first one were kept, the list
  // would grow each time it is shown.
  list->CloseListLanguage();
  StepFrames(20);
  EXPECT_EQ(OpenList().size(), 11u);
  EXPECT_EQ(list->contentList->childCount(), 11u) << "the template and this opening's ten copies";
}

// From the click on the row to the last label check no frame is run, so the relabelling has to be
// finished within the click itself, for the open box as well as for the boxes and pages behind it.
TEST_F(SettingBox, ChoosingALanguageRelabelsWhatIsOnScreenAtOnce) {
  std::vector<GameObject*> rows = OpenList();
  ASSERT_EQ(rows.size(), 11u);
  rows[9]->GetComponent<engine::ui::Button>()->Click();  // 中文
  EXPECT_EQ(Modules::indexLanguage, 9);
  EXPECT_EQ(Saved("SaveSetLanguage"), "CN");

  // The settings box, still open, in Chinese with the Chinese faces.
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(setting->textTitle->text(), "设置");
  EXPECT_EQ(setting->textTitle->font(), "NotoSansCJKsc-Bold");
  EXPECT_EQ(setting->valueLanguage->text(), "CN");
  EXPECT_EQ(setting->valueVolumeBG->text(), "开");
  EXPECT_EQ(setting->iconFlag->sprite().texture, AllLanguages::listIconLang[9].texture);
  // The pause box and the main page.
  auto* pause = page->mesPauseGame->GetComponent<MessagePauseGame>();
  EXPECT_EQ(pause->textGoHome->text(), "主页");
  EXPECT_EQ(page->textTapToPlay->text(), "点击开始游戏");
  // Two faces are checked because the texts differ in weight: this one takes the bold face, the
  // note below it the regular one.
  EXPECT_EQ(page->textTapToPlay->font(), "NotoSansCJKsc-Bold");
  EXPECT_EQ(page->textNoteGetFree->font(), "NotoSansCJKsc");
  // The captions no controller names, such as the menu's invite button.
  auto* invite = page->containUIMenu->FindDeep("ButtonInviteFacebook")->Find("Text");
  EXPECT_EQ(invite->GetComponent<engine::ui::Text>()->text(), "邀请");

  StepFrames(20);
  EXPECT_FALSE(page->listLanguageBox->activeSelf()) << "the list closes itself";

  // The choice holds on the next launch (the system's English is no language of the list).
  RelaunchGame();
  // The scene is loaded from scratch, so the index has to come from the stored "CN".
  LoadMainScene();
  EXPECT_EQ(Modules::indexLanguage, 9);
}

// The list has 11 languages, numbered 0 to 10. The values tried are one below the first, one past
// the last and one far outside; the index must stay at 0 after each.
TEST_F(SettingBox, AChoiceOutsideTheListChangesNothing) {
  for (int bad : {-1, 11, 40}) {
    list->ChangeLanguage(bad);
    EXPECT_EQ(Modules::indexLanguage, 0);
  }
}

}  // namespace
