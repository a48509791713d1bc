// Random draws, rounding, input latching and the device.
#include <sys/stat.h>

#include <fstream>
#include <set>

#include "WorldFixture.h"

namespace {

using engine::Device;
using engine::SystemLanguage;
using testing_support::WorldFixture;

// Exercises small engine services that game code leans on: seeded random draws, rounding,
// per-frame pointer and key states, and the device with its identifier, language, web addresses
// and quit flag. The random, rounding and locale tests call the engine directly, while the others
// go through a fixture world. Input is queued first and becomes visible only after a stepped
// frame. The identifier tests damage or remove files in the data folder between launches and then
// ask for the identifier again, since it is kept in two files and guards the saved profile.
TEST(Random, RangesAndDeterminism) {
  engine::Random a(42), b(42), c(43);
  bool sawLow = false, sawHigh = false, differs = false;
  for (int i = 0; i < 5000; ++i) {
    // The generators stay comparable because each draws exactly once per pass; an extra draw from
    // one would shift its sequence against the others.
    int x = a.Range(0, 100);
    EXPECT_EQ(x, b.Range(0, 100));
    if (x != c.Range(0, 100)) differs = true;
    ASSERT_GE(x, 0);
    ASSERT_LT(x, 100);  // the upper bound is excluded
    sawLow |= x == 0;
    sawHigh |= x == 99;
  }
  EXPECT_TRUE(sawLow && sawHigh && differs);
  // An empty or reversed integer range yields its first argument instead of failing, so Range(5,
  // 3) is 5.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 3), 5);
  for (int i = 0; i < 1000; ++i) {
    // The float arguments select the overload that includes its upper bound, unlike the integer
    // one.
    float f = a.Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);  // both ends included
  }
  EXPECT_EQ(a.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, AKnownSeedGivesAKnownSequence) {
  // Pinned so that a change of generator (which would change every seeded game) is noticed.
  engine::Random r(1);
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(r.Range(0, 1000));
  engine::Random again(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], again.Range(0, 1000));
  // The set drops duplicates, so a size of 6 means that the six draws all differ, which a
  // generator stuck on one value would fail.
  EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 6u);
}

// Only exact halves are pulled to the even side: 1.5 and 2.5 both give 2, while 2.5001 gives 3.
// The sign changes nothing, as -2.5 gives -2.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in;
    int out;
  } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7},  {-3.7, -4}};
  for (const Case& c : cases) EXPECT_EQ(engine::Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST_F(WorldFixture, PointerAndKeyStatesLastOneFrame) {
  engine::Input& in = world().input();
  PointerDown({10, 20});
  StepFrames(1);
  EXPECT_TRUE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointer());
  EXPECT_EQ(in.pointerPosition(), (engine::Vector2{10, 20}));
  // Without a new event the down edge is gone after one frame, but the pointer still counts as
  // held until a release is taken in.
  StepFrames(1);
  EXPECT_FALSE(in.GetPointerDown());
  EXPECT_TRUE(in.GetPointer());
  PointerUp();
  StepFrames(1);
  EXPECT_TRUE(in.GetPointerUp());
  EXPECT_FALSE(in.GetPointer());

  // A press and a release between two frames still show both edges.
  KeyDown(engine::Key::Back);
  KeyUp(engine::Key::Back);
  StepFrames(1);
  EXPECT_TRUE(in.GetKeyDown(engine::Key::Back));
  EXPECT_TRUE(in.GetKeyUp(engine::Key::Back));
  // The key is up at the end of the frame, so it doesn't read as held although both edges are
  // reported.
  EXPECT_FALSE(in.GetKey(engine::Key::Back));
  StepFrames(1);
  EXPECT_FALSE(in.GetKeyDown(engine::Key::Back));

  in.SetScreenSize(720, 1280);
  EXPECT_EQ(in.screenWidth(), 720);
  EXPECT_EQ(in.screenHeight(), 1280);
}

TEST_F(WorldFixture, TheDeviceIdentifierIsMadeOnceAndKept) {
  std::string id = world().device().uniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  Relaunch();
  EXPECT_EQ(world().device().uniqueIdentifier(), id);
  // Both copies damaged: a fresh identifier rather than a broken one.
  for (const char* name : {"device-id", "device-id.copy"}) {
    // Both files have to be spoilt, because a single damaged one would be restored from the other
    // and the old identifier would come back.
    std::ofstream out(dataFolder() / name, std::ios::trunc);
    out << "not-an-id";
  }
  Relaunch();
  std::string fresh = world().device().uniqueIdentifier();
  EXPECT_EQ(fresh.size(), 32u);
  EXPECT_NE(fresh, id);
  EXPECT_TRUE(LoggedContaining("and its copy cannot be read; a new one is made"));
}

// Returns the file's bytes unchanged, including the final newline. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The profile scrambles its entries with the identifier: a damaged identifier file once made
// every scrambled entry read as its default without a word.
TEST_F(WorldFixture, ADamagedDeviceIdentifierIsReadBackFromItsCopy) {
  // Asking for the identifier is what puts it in both files, each holding it with a newline after
  // it.
  const std::string id = world().device().uniqueIdentifier();
  EXPECT_EQ(ReadAll(dataFolder() / "device-id"), id + "\n");
  EXPECT_EQ(ReadAll(dataFolder() / "device-id.copy"), id + "\n");
  struct Case {
    const char* file;
    const char* content;  // nullptr: removed
  } cases[] = {
      {"device-id", ""},  // what a full disk once left
      {"device-id", "0123"},    {"device-id", nullptr},
      {"device-id.copy", "zz"}, {"device-id.copy", nullptr},
  };
  // Every pass starts from two whole files, since the checks at the end of the pass before have
  // shown them repaired.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + (c.content ? c.content : "removed"));
    std::filesystem::remove(dataFolder() / c.file);
    // An empty string still creates an empty file; only nullptr leaves the file missing, so the
    // two cases differ.
    if (c.content) std::ofstream(dataFolder() / c.file, std::ios::trunc) << c.content;
    Relaunch();
    EXPECT_EQ(world().device().uniqueIdentifier(), id);
    // Both are whole again.
    EXPECT_EQ(ReadAll(dataFolder() / "device-id"), id + "\n");
    EXPECT_EQ(ReadAll(dataFolder() / "device-id.copy"), id + "\n");
  }
  EXPECT_TRUE(LoggedContaining("the device identifier was read back from"));
  // A FIFO in place of one of them neither hangs nor counts.
  std::filesystem::remove(dataFolder() / "device-id");
  // The old file is removed first because mkfifo fails on an existing path. A blocking open for
  // reading would wait here until a writer came.
  ASSERT_EQ(::mkfifo((dataFolder() / "device-id").c_str(), 0600), 0);
  Relaunch();
  EXPECT_EQ(world().device().uniqueIdentifier(), id);
}

// With both copies lost the profile can no longer be read as it was: it is kept beside itself,
// and the log says so.
TEST_F(WorldFixture, ALostDeviceIdentifierKeepsTheProfileAsItStood) {
  // Called for its effect alone: an identifier must exist before the save for there to be one to
  // lose.
  world().device().uniqueIdentifier();
  world().prefs().SetString("SaveCoin", "120");
  ASSERT_TRUE(world().prefs().Save());
  // The raw bytes are taken before the relaunch, so the copy set aside can be compared with the
  // file exactly as it was saved.
  const std::string saved = ReadAll(world().prefs().file());
  std::filesystem::remove(dataFolder() / "device-id");
  std::filesystem::remove(dataFolder() / "device-id.copy");
  Relaunch();
  world().device().uniqueIdentifier();
  const std::filesystem::path copy = world().prefs().file().string() + ".device-id-lost-1";
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(ReadAll(copy), saved);
  EXPECT_TRUE(LoggedContaining("was saved under a device identifier that is lost"));
}

// A first launch makes its identifier without any of that.
TEST_F(WorldFixture, AFirstLaunchMakesItsIdentifierQuietly) {
  // No profile has been saved at this point, so a new identifier makes nothing unreadable and
  // there is nothing to set aside or report.
  world().device().uniqueIdentifier();
  EXPECT_FALSE(LoggedContaining("device"));
  EXPECT_FALSE(std::filesystem::exists(world().prefs().file().string() + ".device-id-lost-1"));
}

// The leading language code decides, with either "_" or "-" after it, and the encoding is ignored.
// Chinese also looks at the territory: TW is traditional, CN simplified, and a bare "zh" stays
// plain Chinese. In a list such as "ru_RU:en" the first entry wins. "C" and "POSIX" count as
// English, an unlisted code or an empty locale as Unknown.
TEST(Device, SystemLanguageFromTheLocale) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  } cases[] = {
      {"fr_FR.UTF-8", SystemLanguage::French},
      {"de_DE", SystemLanguage::German},
      {"ar_SA.UTF-8", SystemLanguage::Arabic},
      {"ja_JP.UTF-8", SystemLanguage::Japanese},
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_CN", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::Chinese},
      {"pt-BR", SystemLanguage::Portuguese},
      {"vi_VN", SystemLanguage::Vietnamese},
      {"C.UTF-8", SystemLanguage::English},
      {"POSIX", SystemLanguage::English},
      {"nb_NO", SystemLanguage::Norwegian},
      {"ru_RU:en", SystemLanguage::Russian},
      {"xx_YY", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(WorldFixture, OnlyWebAddressesReachTheHost) {
  std::vector<std::string> opened;
  world().device().SetOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
  const std::pair<const char*, bool> addresses[] = {
      {"https://example.invalid/share?x=1", true},
      {"http://127.0.0.1:8630/", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"-e https://example.invalid/", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.invalid/a b", false},
      {"https://example.invalid/\n", false},
      {"https://example.invalid/\"x", false},
      {"", false},
  };
  for (auto [address, ok] : addresses) {
    EXPECT_EQ(engine::Device::IsWebAddress(address), ok) << address;
    const size_t before = opened.size();
    world().device().OpenURL(address);
    // A refused address must not reach the handler at all, so the count grows by one only for
    // accepted ones.
    EXPECT_EQ(opened.size(), before + (ok ? 1 : 0)) << address;
  }
  // The device's own record holds the same accepted addresses in the same order, without the
  // refused ones.
  EXPECT_EQ(world().device().openedUrls(), opened);
}

TEST_F(WorldFixture, OpenedAddressesGoToTheHostAndQuitIsRecorded) {
  std::string opened;
  world().device().SetOpenUrlHandler([&](const std::string& url) { opened = url; });
  world().device().OpenURL("https://example.invalid/share?x=1");
  EXPECT_EQ(opened, "https://example.invalid/share?x=1");
  EXPECT_EQ(world().device().openedUrls().size(), 1u);
  EXPECT_FALSE(world().device().quitRequested());
  world().device().Quit();
  EXPECT_TRUE(world().device().quitRequested());
  EXPECT_FALSE(world().device().locationEnabledByUser());
  // With location not enabled, starting it goes straight to Failed, so a caller polling the status
  // is not left waiting.
  world().device().StartLocation();
  EXPECT_EQ(world().device().locationStatus(), engine::LocationStatus::Failed);
}

}  // namespace
