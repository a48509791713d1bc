// The language of a first start: the system language's code looked up in the language list
// (Arabic systems give "SA"), saved with the other settings; a system language that is none of
// the eleven keeps English and asks again on the next start.
#include "GameFixture.h"
#include "floor/AllLanguages.h"
#include "floor/LoadDataGame.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"

namespace {

using engine::SystemLanguage;
using testing_support::GameFixture;

TEST_F(GameFixture, TheSystemLanguageGivesTheFirstLanguage) {
  struct Case {
    SystemLanguage system;
    int index;
    const char* saved;  // "SaveSetLanguage" after the start; null: not written
  } cases[] = {
      {SystemLanguage::English, 0, nullptr},
      {SystemLanguage::Russian, 1, "RU"},
      {SystemLanguage::French, 2, "FR"},
      {SystemLanguage::German, 3, "DE"},
      {SystemLanguage::Spanish, 4, "ES"},
      {SystemLanguage::Catalan, 4, "ES"},
      {SystemLanguage::Portuguese, 5, "PT"},
      {SystemLanguage::Arabic, 6, "SA"},
      {SystemLanguage::Japanese, 7, "JP"},
      {SystemLanguage::Korean, 8, "KR"},
      {SystemLanguage::Chinese, 9, "CN"},
      {SystemLanguage::ChineseSimplified, 9, "CN"},
      {SystemLanguage::ChineseTraditional, 9, "CN"},
      {SystemLanguage::Vietnamese, 10, "VN"},
      {SystemLanguage::Italian, 0, nullptr},
      {SystemLanguage::Unknown, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AllLanguages::listLangShort[static_cast<size_t>(c.index)]);
    RelaunchGame();
    world().prefs().DeleteAll();
    world().device().OverrideSystemLanguage(c.system);
    world().CreateObject("Loader")->AddComponent<LoadDataGame>();
    EXPECT_EQ(Modules::indexLanguage, c.index);
    EXPECT_EQ(Modules::autoCheckLang, c.saved ? 0 : 1);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), c.saved ? c.saved : "");
    if (c.saved) {
      EXPECT_EQ(SaveLoadData::LoadData("SaveSensitivity", true), "60");
    }
    // The player's unnamed entry reads in the chosen language.
    EXPECT_EQ(Modules::fbName, AllLanguages::topNoName[static_cast<size_t>(c.index)]);
  }
}

}  // namespace
