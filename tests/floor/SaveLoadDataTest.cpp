// The scrambled store: round trips, characters outside the table, tampering, foreign keys.
#include "GameFixture.h"
#include "floor/SaveLoadData.h"

namespace {

using testing_support::GameFixture;

TEST(Scrambling, KeyPositionsStretchTheKeyAndSkipForeignCharacters) {
  // A five-character key on a twelve-character value: key, key, then its first two characters.
  std::vector<int> p = SaveLoadData::ViTriPhanTuKhoa("abcdefghijkl", "01234");
  EXPECT_EQ(p, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}));
  // A key longer than the value uses its first characters only.
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("ab", "98765"), (std::vector<int>{9, 8}));
  // Key characters outside the table shift the later positions forward, zeros at the end.
  EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcd", "1 2 "), (std::vector<int>{1, 2, 0, 0}));
}

TEST(Scrambling, RoundTripsWhenEveryCharacterIsInTheTable) {
  const std::string key = "k3y9z";
  for (const std::string value : {"12345", "001;003;007", "-12346", "Play123", "a.b,c/d-e;f", ""}) {
    std::string s = SaveLoadData::MaHoaVigenere(value, key);
    EXPECT_EQ(s.size(), value.size());
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere(s, key), value) << value;
  }
  // Shifting wraps around the end of the table in both directions.
  EXPECT_EQ(SaveLoadData::MaHoaVigenere("/", "1"), "0");
  EXPECT_EQ(SaveLoadData::GiaiMaVigenere("0", "1"), "/");
  // A character outside the table is dropped, so the text does not come back.
  std::string dropped = SaveLoadData::MaHoaVigenere("No name", key);
  EXPECT_EQ(dropped.size(), 6u);
  EXPECT_NE(SaveLoadData::GiaiMaVigenere(dropped, key), "No name");
}

class Store : public GameFixture {};

TEST_F(Store, AValueIsBelievedOnlyWhenItsScrambledCopyAgrees) {
  SaveLoadData::khoaBiMat = "abcde";
  SaveLoadData::SaveData("SaveCoin", "1500", true);
  EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1500");
  EXPECT_TRUE(world().prefs().HasKey("SaveCoinmh"));

  struct Case {
    const char* what;
    std::function<void()> spoil;
  } cases[] = {
      {"clear copy edited by hand", [&] { world().prefs().SetString("SaveCoin", "999999"); }},
      {"scrambled copy deleted", [&] { world().prefs().DeleteKey("SaveCoinmh"); }},
      {"clear copy deleted", [&] { world().prefs().DeleteKey("SaveCoin"); }},
      {"written on another device", [&] { SaveLoadData::khoaBiMat = "zzzzz"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveLoadData::khoaBiMat = "abcde";
    SaveLoadData::SaveData("SaveCoin", "1500", true);
    c.spoil();
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
  }
  SaveLoadData::khoaBiMat = "abcde";
  // A value with a character outside the table is stored but never loads.
  SaveLoadData::SaveData("SaveName", "No name", true);
  EXPECT_EQ(world().prefs().GetString("SaveName"), "No name");
  EXPECT_EQ(SaveLoadData::LoadData("SaveName", true), "");
  // Unscrambled reads take the clear value as it is; empty equals missing.
  EXPECT_EQ(SaveLoadData::LoadData("SaveName", false), "No name");
  SaveLoadData::SaveData("Empty", "", true);
  EXPECT_EQ(SaveLoadData::LoadData("Empty", true), "");
}

TEST_F(Store, DeletingRemovesBothEntriesAndEveryWriteReachesTheFile) {
  SaveLoadData::SaveData("SaveKey", "7", true);
  RelaunchGame();
  EXPECT_TRUE(world().prefs().HasKey("SaveKey"));
  EXPECT_TRUE(world().prefs().HasKey("SaveKeymh"));
  SaveLoadData::DeleteVar("SaveKey");
  RelaunchGame();
  EXPECT_FALSE(world().prefs().HasKey("SaveKey"));
  EXPECT_FALSE(world().prefs().HasKey("SaveKeymh"));
}

TEST_F(Store, TheDefaultKeyIsASettingOfSixLowercaseLettersAndDigits) {
  std::string key = SaveLoadData::DefaultKey();
  ASSERT_EQ(key.size(), 6u);
  for (char c : key) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  EXPECT_EQ(SaveLoadData::khoaBiMat, key);
}

}  // namespace
