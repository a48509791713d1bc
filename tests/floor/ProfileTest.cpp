// The saved profile: a fresh profile's values, formats, the launch counter, the day check, the
// language choice, the version check, and a profile read back by the next launch.
#include <climits>

#include "GameFixture.h"
#include "floor/LoadDataGame.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"

namespace {

using testing_support::GameFixture;

// Launches the game's loader, which reads the saved entries into the fields of Modules. The tests
// call RelaunchGame before a further launch, so that a value seen afterwards comes from what was
// saved, not from what the test left in memory.
class Profile : public GameFixture {
 protected:
  // A launch: the loader's creation step on a fresh game state.
  void Launch() { world().CreateObject("Loader")->AddComponent<LoadDataGame>(); }
  std::string Today() {
    Modules::DateTime now = Modules::LocalNow();
    return std::to_string(now.day) + ";" + std::to_string(now.month) + ";" +
           std::to_string(now.year);
  }
};

TEST_F(Profile, AFreshProfileLoadsItsDefaults) {
  Launch();
  EXPECT_EQ(Modules::totalCoin, 0);
  EXPECT_EQ(Modules::totalKey, 0);
  EXPECT_EQ(Modules::totalSkis, 5);
  EXPECT_EQ(Modules::totalHeadStart, 3);
  EXPECT_EQ(Modules::totalScoreBooster, 0);
  EXPECT_EQ(Modules::totalScore, 100.0f);
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::codeSkisUse, "001");
  EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
  EXPECT_EQ(Modules::levelUpgradeRocket + Modules::levelUpgradePower + Modules::levelUpgradeMagnet +
                Modules::levelUpgradeXPoint + Modules::levelUpgradeCable +
                Modules::levelUpgradeSkis,
            0);
  EXPECT_EQ(Modules::volumeBackground, 1);
  EXPECT_EQ(Modules::volumeAction, 1);
  EXPECT_EQ(Modules::valueSensitivity, 60);
  EXPECT_EQ(Modules::countryEnemy, 1);
  EXPECT_EQ(Modules::curvedWorld, 1);
  EXPECT_EQ(Modules::gameGuide, "YES");
  EXPECT_EQ(Modules::coinMaxInvite, 5000);
  // A profile with no earlier launch counts as a new day; a second launch on the same day gives
  // false for both flags.
  EXPECT_TRUE(Modules::newMissions);
  EXPECT_TRUE(Modules::newChallenge);
  EXPECT_EQ(Modules::fbName, "No name");
  // The count includes the launch that is going on.
  EXPECT_EQ(Modules::totalUseGame, 1);
  for (const auto& [name, prefix] : {std::pair{Modules::namePlayOnline, std::string("Play")},
                                     std::pair{Modules::nameRoomOnline, std::string("Room")}}) {
    // There must be something after the prefix, since std::stoi throws on empty text. The names
    // look like "Play17", with a number from 0 to 999.
    ASSERT_GT(name.size(), prefix.size());
    EXPECT_EQ(name.substr(0, prefix.size()), prefix);
    int n = std::stoi(name.substr(prefix.size()));
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 1000);
  }
  // The free-gift timers start on the first launch.
  EXPECT_TRUE(world().prefs().HasKey("GetSkisYear"));
  EXPECT_TRUE(world().prefs().HasKey("GetKeySecond"));
  // The scrambling key is now the device's.
  EXPECT_EQ(SaveLoadData::khoaBiMat, world().device().uniqueIdentifier().substr(0, 5));
}

TEST_F(Profile, SavedValuesComeBackOnTheNextLaunch) {
  Launch();
  // Setting a field changes memory alone; the matching Save call is what writes it, so the two go
  // in pairs.
  Modules::totalCoin = 1234;
  Modules::SaveCoin();
  Modules::totalKey = 3;
  Modules::SaveKey();
  Modules::totalScore = 2.5f;  // halves go to the even neighbour
  Modules::SaveScore();
  Modules::listHeroUnlock = {"001", "003"};
  Modules::SaveListHeroUnlock();
  Modules::pointRunTerrain = -12.3456f;
  Modules::SavePointRunTerrain();
  Modules::bonusFirst = 1;
  Modules::bonusWin = 4;
  Modules::totalWin = 9;
  Modules::SaveBonusWinFirst();
  Modules::namePlayOnline = "Speedy";
  Modules::SaveNetworkNamePlay();
  // Stored in whole thousandths: -12.3456 times 1000 is -12345.6, which rounds to -12346 and reads
  // back as -12.346. The fourth decimal is lost.
  EXPECT_EQ(world().prefs().GetString("SavePointRunTerrain"), "-12346");

  RelaunchGame();
  Launch();
  EXPECT_EQ(Modules::totalCoin, 1234);
  EXPECT_EQ(Modules::totalKey, 3);
  // The score is saved as a whole number, so 2.5 comes back as 2.
  EXPECT_EQ(Modules::totalScore, 2.0f);
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003"}));
  EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.346f);
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::bonusWin, 4);
  EXPECT_EQ(Modules::totalWin, 9);
  EXPECT_EQ(Modules::namePlayOnline, "Speedy");
  EXPECT_EQ(Modules::totalUseGame, 2);
}

TEST(ProfileFormats, NumbersListsAndThousandths) {
  // 16777217 is one past 2 to the 24th, the first whole number a float cannot hold; formatting by
  // way of a float would print 16777216.
  struct Count {
    int in;
    const char* out;
  } counts[] = {
      {0, "0"}, {1500, "1500"}, {16777217, "16777217"}, {2147483647, "2147483647"}, {-3, "-3"}};
  for (const Count& c : counts) EXPECT_EQ(Modules::FormatCount(c.in), c.out);
  EXPECT_EQ(Modules::FormatThousandths(-12.3456f), "-12346");
  // The float nearest 0.0005 is slightly above it. Times 1000 it is exactly a half only when the
  // product is rounded to float; worked out in double it would be just over a half and give 1.
  EXPECT_EQ(Modules::FormatThousandths(0.0005f), "0");  // half to even
  EXPECT_EQ(Modules::FormatThousandths(0.0015f), "2");
  EXPECT_FLOAT_EQ(Modules::ParseThousandths("-12346"), -12.346f);
  // A doubled minus sign counts as one.
  EXPECT_FLOAT_EQ(Modules::ParseThousandths("--5"), -0.005f);
  // IntParseFast turns unreadable text into 0, so its caller cannot tell that from a real zero;
  // ParseCount returns nullopt instead.
  EXPECT_EQ(Modules::IntParseFast(""), 0);
  EXPECT_EQ(Modules::IntParseFast("2024"), 2024);
  EXPECT_EQ(Modules::IntParseFast("abc"), 0);         // once read as 5451
  EXPECT_EQ(Modules::IntParseFast("4294967296"), 0);  // once wrapped to 0 by luck, 1 past it to 1
  // The lowest int has no positive counterpart in an int, so reading the digits as a positive int
  // and then negating would overflow.
  EXPECT_EQ(Modules::ParseCount("-2147483648"), INT_MIN);
  EXPECT_EQ(Modules::ParseCount("2147483648"), std::nullopt);
  EXPECT_EQ(Modules::ParseCount("1.5"), std::nullopt);
  EXPECT_EQ(Modules::ParseCount("-"), std::nullopt);
  EXPECT_EQ(Modules::SplitList("001;003"), (std::vector<std::string>{"001", "003"}));
  // A trailing separator yields a last, empty item.
  EXPECT_EQ(Modules::SplitList("001;"), (std::vector<std::string>{"001", ""}));
  EXPECT_EQ(Modules::JoinList({"001", "003"}), "001;003");
}

TEST_F(Profile, TheLaunchCounterStopsAtOneThousand) {
  // One below the limit: the first launch counts up to 1000 and the second leaves it there.
  world().prefs().SetInt("SaveTotalUseGame", 999);
  world().prefs().Save();
  Launch();
  EXPECT_EQ(world().prefs().GetInt("SaveTotalUseGame"), 1000);
  RelaunchGame();
  Launch();
  EXPECT_EQ(world().prefs().GetInt("SaveTotalUseGame"), 1000);
  EXPECT_EQ(Modules::totalUseGame, 1000);
}

TEST_F(Profile, ASecondLaunchOnTheSameDayKeepsTheDailyState) {
  Launch();
  EXPECT_TRUE(Modules::newMissions);
  // Differs from the fresh value of 5000, so a daily reset on the second launch would show.
  Modules::coinMaxInvite = 1200;
  Modules::SaveCheckInviteFB();
  RelaunchGame();
  Launch();
  EXPECT_FALSE(Modules::newMissions);
  EXPECT_FALSE(Modules::newChallenge);
  EXPECT_EQ(Modules::coinMaxInvite, 1200);
}

TEST_F(Profile, TheLanguageComesFromTheSystemOnceThenFromTheSavedChoice) {
  // A system language found in the list wins over a saved choice and turns the check off: Japanese
  // with "RU" saved gives 7 and 0. Otherwise the saved choice counts and the check stays on, and a
  // saved code that is not in the list either, such as "XX", leaves index 0.
  struct Case {
    engine::SystemLanguage system;
    const char* saved;  // "SaveSetLanguage", or null
    int index;
    int autoCheck;
  } cases[] = {
      {engine::SystemLanguage::French, nullptr, 2, 0},
      {engine::SystemLanguage::Japanese, "RU", 7, 0},
      // English maps to "US", which is no language of the list: the saved choice rules and the
      // check stays on.
      {engine::SystemLanguage::English, "DE", 3, 1},
      {engine::SystemLanguage::English, nullptr, 0, 1},
      {engine::SystemLanguage::Thai, "XX", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    RelaunchGame();
    world().prefs().DeleteAll();
    world().device().OverrideSystemLanguage(c.system);
    if (c.saved) {
      // The launch has not run yet, so the key it will use is set by hand; an entry scrambled with
      // another key would not read back as the saved code.
      SaveLoadData::khoaBiMat = world().device().uniqueIdentifier().substr(0, 5);
      SaveLoadData::SaveData("SaveSetLanguage", c.saved, true);
    }
    Launch();
    EXPECT_EQ(Modules::indexLanguage, c.index);
    EXPECT_EQ(Modules::autoCheckLang, c.autoCheck);
  }
  // Once taken from the system, the choice is saved and the system is not asked again.
  RelaunchGame();
  world().prefs().DeleteAll();
  world().device().OverrideSystemLanguage(engine::SystemLanguage::Korean);
  Launch();
  EXPECT_EQ(Modules::indexLanguage, 8);
  // The saved entries are kept this time, so Korean stays although the system now says Russian,
  // which alone would give 1.
  RelaunchGame();
  world().device().OverrideSystemLanguage(engine::SystemLanguage::Russian);
  Launch();
  EXPECT_EQ(Modules::indexLanguage, 8);
}

TEST_F(Profile, AnotherVersionDropsTheCheckpointButKeepsTheHeroHeight) {
  Launch();
  Modules::indexTypeTerrain = 2;
  Modules::indexRunTerrain = 5;
  Modules::pointRunTerrain = 40.5f;
  Modules::pointHeroTerrain = 3.25f;
  Modules::listCodeTerrain = "A00;B01";
  Modules::SaveIndexTypeTerrain();
  Modules::SaveIndexRunTerrain();
  Modules::SavePointRunTerrain();
  Modules::SavePointHeroTerrain();
  Modules::SaveCodeRunTerrain();

  // First a launch with the version unchanged, which shows that the checkpoint was saved and that
  // the later loss comes from the version alone.
  RelaunchGame();
  Launch();
  EXPECT_EQ(Modules::indexRunTerrain, 5);  // same version: kept
  EXPECT_EQ(Modules::listCodeTerrain, "A00;B01");

  // Any stored number other than the current 2 would count as another version. The launch then
  // clears the terrain indexes, the run point and the code list, and stores 2 again.
  world().prefs().SetInt("SaveVersionCode", 1);
  world().prefs().Save();
  RelaunchGame();
  Launch();
  EXPECT_EQ(Modules::indexTypeTerrain, 0);
  EXPECT_EQ(Modules::indexRunTerrain, 0);
  EXPECT_EQ(Modules::pointRunTerrain, 0.0f);
  EXPECT_EQ(Modules::listCodeTerrain, "");
  EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.25f);
  EXPECT_EQ(world().prefs().GetInt("SaveVersionCode"), 2);
}

// A damaged or edited profile: an entry that is no number reads as its default with one log line,
// and every value is kept in its range, so nothing overflows or lasts a whole run.
TEST_F(Profile, DamagedNumbersReadAsTheirDefaultsAndStayInRange) {
  // Text that is no whole number, or one too large for an int, gives the default: 99999999999
  // coins become 0, not the largest int. A readable number outside the field's range moves to the
  // nearer end: a magnet level of 500 becomes 10, and a sensitivity of -1 becomes 0.
  struct Case {
    const char* key;
    const char* stored;
    // Points at a static field of Modules, so one loop can check different fields; it is read
    // after the second launch has filled the field.
    const int* field;
    int expected;
    const char* logged;  // part of the warning, or nullptr for none
  } cases[] = {
      {"SaveCoin", "abc", &Modules::totalCoin, 0, "SaveCoin is not a whole number"},
      {"SaveCoin", "99999999999", &Modules::totalCoin, 0, "SaveCoin is not a whole number"},
      {"SaveCoin", "-40", &Modules::totalCoin, 0, "SaveCoin is out of range"},
      {"SaveCoin", "2147483647", &Modules::totalCoin, 2147483647, nullptr},
      {"SaveKey", "12x", &Modules::totalKey, 0, "SaveKey is not a whole number"},
      {"SaveLevelMagnet", "abc", &Modules::levelUpgradeMagnet, 0, "not a whole number"},
      {"SaveLevelMagnet", "500", &Modules::levelUpgradeMagnet, 10, "out of range"},
      {"SaveSkis", "100000", &Modules::totalSkis, 9999, "SaveSkis is out of range"},
      {"SaveHeadStart", "50", &Modules::totalHeadStart, 10, "out of range"},
      {"SaveScoreBooster", "8", &Modules::totalScoreBooster, 7, "out of range"},
      {"SaveSensitivity", "-1", &Modules::valueSensitivity, 0, "out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    // Needed before SaveData, since the launch sets the key that the entry is scrambled with.
    Launch();  // the profile's scrambling follows this device
    SaveLoadData::SaveData(c.key, c.stored, true);
    RelaunchGame();
    Launch();
    EXPECT_EQ(*c.field, c.expected);
    if (c.logged) {
      EXPECT_TRUE(LoggedContaining(c.logged));
    }
  }
}

TEST_F(Profile, TotalsNearTheIntegerLimitAreSavedAndAddedWithoutOverflow) {
  Launch();
  // 2147483600 plus 500 is 453 past the largest int. The sum must stop at 2147483647 instead of
  // wrapping to a negative total.
  Modules::totalCoin = 2147483600;
  Modules::coinPlayer = 500;
  Modules::HandleGameOver();  // adds the run's coins to the total and saves it
  EXPECT_EQ(Modules::totalCoin, 2147483647);
  RelaunchGame();
  Launch();
  EXPECT_EQ(Modules::totalCoin, 2147483647);
}

TEST_F(Profile, ADamagedLaunchCountStartsOverInsteadOfOverflowing) {
  // The largest int, so counting this launch with a plain add would overflow; the result must be
  // the limit of 1000.
  world().prefs().SetInt("SaveTotalUseGame", 2147483647);
  Launch();
  EXPECT_EQ(Modules::totalUseGame, 1000);
}

}  // namespace
