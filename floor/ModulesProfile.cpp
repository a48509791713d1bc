// The saved profile: reading every entry at start-up and the one-field save operations.
#include <climits>
#include <ctime>
#include <optional>

#include "AllLanguages.h"
#include "Modules.h"
#include "SaveLoadData.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "floor/RoofLinks.h"

namespace {
// Needs a current world, because the pointer is used directly; the language, date and profile code
// below share this condition.
engine::Preferences& Store() {
  return engine::World::Current()->prefs();
}

// Loads a scrambled entry; an empty result means absent.
std::string Load(const std::string& key, const std::string& absent) {
  // An entry saved as empty text cannot be told from a missing one, so both give the default.
  // Entries for which empty has its own meaning call LoadData directly instead.
  std::string v = SaveLoadData::LoadData(key, true);
  return v.empty() ? absent : v;
}
// Passes the same flag as Load, so that an entry is written in the form in which it is read back.
void Save(const std::string& key, const std::string& value) {
  SaveLoadData::SaveData(key, value, true);
}
std::string Decimal(int v) {
  return std::to_string(v);
}

// A saved whole number inside [low, high]. An entry that is no number reads as `absent`, the
// entry's default, and one out of range is brought into it; either is said once in the log, so a
// damaged profile is noticed instead of silently giving billions of coins.
int LoadNumber(const std::string& key, const std::string& absent, int low, int high) {
  // Digits too large for an int count as no number, so with a cap of 9999 the text 12000 gives
  // 9999, while 99999999999 gives the default.
  const std::string text = Load(key, absent);
  std::optional<int> value = Modules::ParseCount(text);
  if (!value) {
    engine::Log::Warning("profile: entry " + key + " is not a whole number; it reads as " + absent);
    value = Modules::ParseCount(absent);
  }
  const int v = value.value_or(0);
  // std::clamp requires low <= high, so a cap field passed as high must not fall below 0.
  const int kept = std::clamp(v, low, high);
  if (kept != v)
    engine::Log::Warning("profile: entry " + key + " is out of range; it reads as " +
                         Decimal(kept));
  return kept;
}

// Splits "a;b;c" into exactly three integers; missing pieces read as 0.
void SplitTriple(const std::string& text, int& a, int& b, int& c) {
  // "12;5" gives 12, 5 and 0, pieces after the third are ignored, and a piece that is no whole
  // number also becomes 0.
  std::vector<std::string> p = Modules::SplitList(text);
  a = p.size() > 0 ? Modules::IntParseFast(p[0]) : 0;
  b = p.size() > 1 ? Modules::IntParseFast(p[1]) : 0;
  c = p.size() > 2 ? Modules::IntParseFast(p[2]) : 0;
}

std::string RemoveSpaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

// A typed name as the scrambled store can keep it: its scrambled copy holds only the characters
// of the store's table, so a name with any other one (a space above all) would not read back
// and the next launch would make up a new name. Those characters are left out instead.
std::string StorableName(const std::string& name) {
  std::string kept;
  for (char c : name)
    for (const std::string& allowed : SaveLoadData::banKyTu)
      if (allowed[0] == c) {
        kept += c;
        // Stopping at the first match adds the character once even if the table lists it twice.
        break;
      }
  return kept;
}
}  // namespace

std::optional<int> Modules::ParseCount(const std::string& value) {
  // Decimal digits with an optional minus, as the save operations write them; anything else
  // (a damaged or edited entry) is no number rather than a wrapped one.
  size_t i = !value.empty() && value[0] == '-' ? 1 : 0;
  // Catches both the empty text and a lone minus; past this point value[0] exists, which the sign
  // test after the loop relies on.
  if (i == value.size()) return std::nullopt;
  long long result = 0;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    if (c < '0' || c > '9') return std::nullopt;
    result = result * 10 + (c - '0');
    // One above INT_MAX is let through because 2147483648 is valid after a minus; the range test
    // at the end rejects it without one. Stopping here also keeps the long long from overflowing
    // on a long run of digits.
    if (result > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
  }
  if (value[0] == '-') result = -result;
  if (result < INT_MIN || result > INT_MAX) return std::nullopt;
  return static_cast<int>(result);
}

// Unreadable text and a real "0" give the same result, so callers that must tell them apart use
// ParseCount, as LoadNumber does.
int Modules::IntParseFast(const std::string& value) {
  return ParseCount(value).value_or(0);
}

std::string Modules::FormatCount(int total) {
  // Whole numbers as they are: a pass through a 32-bit float would round totals above 2^24.
  return Decimal(total);
}

// Stores a float as a whole number of thousandths: 12.3456 becomes "12346", which ParseThousandths
// reads as 12.346. Digits beyond the third decimal are lost.
std::string Modules::FormatThousandths(float value) {
  return Decimal(engine::Mathf::RoundToInt(static_cast<double>(value * 1000.0f)));
}

float Modules::ParseThousandths(const std::string& text) {
  int v;
  if (!text.empty() && text[0] == '-') {
    // The sign is taken off and put back on the parsed number, so "-1500" becomes 1500, then
    // -1500, and leaves as -1.5.
    std::string digits = text;
    std::erase(digits, '-');
    v = -IntParseFast(digits);
  } else {
    v = IntParseFast(text);
  }
  return static_cast<float>(v) / 1000.0f;
}

std::string Modules::JoinText(const std::vector<std::string>& items, char separator) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    // The separator goes before each item but the first, so there is none at the end. Items are
    // not escaped: one that contains the separator comes back from SplitText as two.
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

// Keeps empty pieces: "a;;b" gives three, and an empty text gives one empty piece rather than an
// empty list.
std::vector<std::string> Modules::SplitText(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t semi = text.find(separator, start);
    // Without a further separator semi is npos, and the huge length makes substr take the rest of
    // the text. After a trailing separator start equals the size, which substr allows and answers
    // with an empty piece.
    out.push_back(text.substr(start, semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

Modules::DateTime Modules::LocalNow() {
  std::time_t t = engine::WallClock::Now();
  std::tm local{};
  localtime_r(&t, &local);
  // std::tm counts years from 1900 and months from 0, so a tm_year of 100 with a tm_mon of 0
  // becomes year 2000, month 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// ---- reading the profile ----

namespace {
// Sets indexLanguage in one of two ways: while autoCheckLang is 1 the device language is tried,
// and if that finds no supported match, or the flag is off, the stored code decides.
void ChooseLanguage() {
  Modules::autoCheckLang = Modules::IntParseFast(Load("SaveCheckLanguage", "1"));
  const auto& codes = AllLanguages::listLangShort;
  const auto& support = AllLanguages::listSupport;
  if (Modules::autoCheckLang == 1) {
    std::string code = Roof().CountryCode(engine::World::Current()->device().systemLanguage());
    for (size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == code && i < support.size() && support[i]) {
        Modules::indexLanguage = static_cast<int>(i);
        // Clearing the flag makes later launches use the stored code. When no match is found the
        // flag stays 1, so the next launch tries the device language again.
        Modules::autoCheckLang = 0;
        Modules::SaveCheckLanguage();
        Modules::SaveSettingValue();
        if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
        return;
      }
  }
  std::string stored = Load("SaveSetLanguage", "EN");
  // A stored code that is not in the list falls back to the first language.
  size_t position = 0;
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == stored) {
      position = i;
      break;
    }
  // If the language found is not supported, indexLanguage keeps the value it had before.
  if (position < support.size() && support[position])
    Modules::indexLanguage = static_cast<int>(position);
  if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

// Compares the saved local date with today's; any difference, even a clock set back, counts as a
// new day.
void CheckNewDay() {
  int day, month, year;
  // The default date makes a profile without this entry start with a new day. Damaged pieces read
  // as 0, which matches no real day or month, so they do the same.
  SplitTriple(Load("SaveOldDay", "1;1;2000"), day, month, year);
  Modules::DateTime now = Modules::LocalNow();
  if (day == now.day && month == now.month && year == now.year) {
    Modules::newMissions = false;
    Modules::newChallenge = false;
    return;
  }
  Modules::newMissions = true;
  Modules::newChallenge = true;
  Save("SaveOldDay",
       std::to_string(now.day) + ";" + std::to_string(now.month) + ";" + std::to_string(now.year));
  Modules::coinMaxInvite = 5000;
  Modules::SaveCheckInviteFB();
}

// Gives the stored name without spaces, or the prefix with a random number if nothing is left. A
// made-up name is not saved here, so it lasts beyond this launch only if one of the
// SaveNetworkName operations runs.
std::string OnlineName(const std::string& key, const std::string& prefix) {
  std::string name = RemoveSpaces(SaveLoadData::LoadData(key, true));
  if (name.empty())
    name = prefix + std::to_string(engine::World::Current()->random().Range(0, 1000));
  return name;
}
}  // namespace

void Modules::LoadDataSave() {
  const std::string& id = engine::World::Current()->device().uniqueIdentifier();
  // An identifier shorter than five characters is taken whole. This assignment comes ahead of the
  // first entry read and should stay there.
  SaveLoadData::khoaBiMat = id.substr(0, 5);

  // The default is the score the field already holds, initially 100, so a missing entry leaves it
  // there apart from rounding.
  totalScore = static_cast<float>(
      LoadNumber("SaveScore", Decimal(engine::Mathf::RoundToInt(totalScore)), 0, INT_MAX));
  totalCoin = LoadNumber("SaveCoin", "0", 0, INT_MAX);
  totalKey = LoadNumber("SaveKey", "0", 0, INT_MAX);
  totalSkis = LoadNumber("SaveSkis", "5", 0, maxHoverboard);
  // The default text wins over the field's initial value: without an entry the total becomes 3,
  // not 0.
  totalHeadStart = LoadNumber("SaveHeadStart", "3", 0, maxHeadstart);
  totalScoreBooster = LoadNumber("SaveScoreBooster", "0", 0, maxScorebooster);
  codeHeroUse = Load("SaveBodyHero", "001");
  codeSkisUse = Load("SaveSkisHero", "001");
  levelUpgradeRocket = LoadNumber("SaveLevelRocket", "0", 0, maxLevelItem);
  levelUpgradePower = LoadNumber("SaveLevelPower", "0", 0, maxLevelItem);
  levelUpgradeMagnet = LoadNumber("SaveLevelMagnet", "0", 0, maxLevelItem);
  levelUpgradeXPoint = LoadNumber("SaveLevelXPoint", "0", 0, maxLevelItem);
  levelUpgradeCable = LoadNumber("SaveLevelCable", "0", 0, maxLevelItem);
  levelUpgradeSkis = LoadNumber("SaveLevelSkis", "0", 0, maxLevelItem);

  // The default keeps "001" unlocked in a new profile, matching the default hero and board codes
  // read above.
  listHeroUnlock = SplitList(Load("SaveHeroUnlock", "001"));
  listSkisUnlock = SplitList(Load("SaveSkisUnlock", "001"));

  ChooseLanguage();
  // "Null" is the text fbName starts with and stands for no name; a name already set is kept.
  if (fbName == "Null") fbName = AllLanguages::Text(AllLanguages::topNoName);

  volumeBackground = LoadNumber("SaveSetVolumeBG", "1", 0, 1);
  volumeAction = LoadNumber("SaveSetVolumeAT", "1", 0, 1);
  // Entries read through IntParseFast have no range check and no log message. A missing one gives
  // the default text, but an unreadable one gives 0, even where the default is 1.
  reducedEffect = IntParseFast(Load("SaveReducedEffect", "0"));
  valueSensitivity = LoadNumber("SaveSensitivity", "60", 0, 100);
  countryEnemy = IntParseFast(Load("SaveCountryEnemy", "1"));
  curvedWorld = IntParseFast(Load("SaveCurvedWorld", "1"));
  clickRate = IntParseFast(Load("SaveRateGame", "0"));
  coinMaxInvite = LoadNumber("SaveCheckInviteFB", "5000", 0, INT_MAX);

  // A checkpoint saved by another version of the track is dropped; the hero's height stays.
  if (Store().GetInt("SaveVersionCode", 0) != versionCode) {
    // A new profile comes through here too, since a missing number reads as 0 and versionCode
    // starts at 2.
    Store().SetInt("SaveVersionCode", versionCode);
    Store().Save();
    SaveLoadData::DeleteVar("SaveIndexTypeTerrain");
    SaveLoadData::DeleteVar("SaveIndexRunTerrain");
    SaveLoadData::DeleteVar("SavePointRunTerrain");
    SaveLoadData::DeleteVar("SaveCodeRunTerrain");
  }
  // These reads must follow the version check, or a checkpoint about to be dropped would still
  // reach the fields.
  indexTypeTerrain = IntParseFast(Load("SaveIndexTypeTerrain", "0"));
  indexRunTerrain = IntParseFast(Load("SaveIndexRunTerrain", "0"));
  pointRunTerrain = ParseThousandths(Load("SavePointRunTerrain", "0"));
  pointHeroTerrain = ParseThousandths(Load("SavePointHeroTerrain", "0"));
  listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

  gameGuide = Load("SaveGameGuide", "YES");
  // Has to run after coinMaxInvite is read, otherwise the stored amount would overwrite the new
  // day's 5000.
  CheckNewDay();

  // Read without a default because empty means nothing accepted: ResetMissions and ResetChallenge
  // return at once on it.
  dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
  dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
  dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
  dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

  namePlayOnline = OnlineName("NetworkNamePlay", "Play");
  nameRoomOnline = OnlineName("NetworkNameRoom", "Room");

  // The order must match the one SaveBonusWinFirst writes.
  SplitTriple(Load("SaveBonusWinFirst", "0;0;0"), bonusFirst, bonusWin, totalWin);
}

// ---- one-field saves ----

void Modules::SaveScore() {
  // The save operations write what the field holds at the time of the call, so change the field
  // first, as ShowBonusFirst does with totalCoin. The score loses its fraction here.
  Save("SaveScore", Decimal(engine::Mathf::RoundToInt(totalScore)));
}
void Modules::SaveCoin() {
  Save("SaveCoin", FormatCount(totalCoin));
}
void Modules::SaveKey() {
  Save("SaveKey", FormatCount(totalKey));
}
void Modules::SaveSkis() {
  Save("SaveSkis", FormatCount(totalSkis));
}
void Modules::SaveHeadStart() {
  Save("SaveHeadStart", FormatCount(totalHeadStart));
}
void Modules::SaveScoreBooster() {
  Save("SaveScoreBooster", FormatCount(totalScoreBooster));
}
void Modules::SaveBodyHero() {
  Save("SaveBodyHero", codeHeroUse);
}
void Modules::SaveSkisHero() {
  Save("SaveSkisHero", codeSkisUse);
}
void Modules::SaveLevelRocket() {
  Save("SaveLevelRocket", Decimal(levelUpgradeRocket));
}
void Modules::SaveLevelPower() {
  Save("SaveLevelPower", Decimal(levelUpgradePower));
}
void Modules::SaveLevelMagnet() {
  Save("SaveLevelMagnet", Decimal(levelUpgradeMagnet));
}
void Modules::SaveLevelXPoint() {
  Save("SaveLevelXPoint", Decimal(levelUpgradeXPoint));
}
void Modules::SaveLevelCable() {
  Save("SaveLevelCable", Decimal(levelUpgradeCable));
}
void Modules::SaveLevelSkis() {
  Save("SaveLevelSkis", Decimal(levelUpgradeSkis));
}
void Modules::SaveListHeroUnlock() {
  // LoadDataSave takes this text apart with SplitList, so the codes must not contain the list
  // separator.
  Save("SaveHeroUnlock", JoinList(listHeroUnlock));
}
void Modules::SaveListSkisUnlock() {
  Save("SaveSkisUnlock", JoinList(listSkisUnlock));
}
void Modules::SaveGameGuide() {
  Save("SaveGameGuide", gameGuide);
}
void Modules::SaveRateGame() {
  Save("SaveRateGame", Decimal(clickRate));
}
void Modules::SaveCheckLanguage() {
  Save("SaveCheckLanguage", Decimal(autoCheckLang));
}
void Modules::SaveCheckInviteFB() {
  // Despite the entry's name this is an amount of coins, not a flag.
  Save("SaveCheckInviteFB", Decimal(coinMaxInvite));
}
void Modules::SaveIndexTypeTerrain() {
  Save("SaveIndexTypeTerrain", Decimal(indexTypeTerrain));
}
void Modules::SaveIndexRunTerrain() {
  Save("SaveIndexRunTerrain", Decimal(indexRunTerrain));
}
void Modules::SavePointRunTerrain() {
  Save("SavePointRunTerrain", FormatThousandths(pointRunTerrain));
}
void Modules::SavePointHeroTerrain() {
  Save("SavePointHeroTerrain", FormatThousandths(pointHeroTerrain));
}
void Modules::SaveCodeRunTerrain() {
  Save("SaveCodeRunTerrain", listCodeTerrain);
}
void Modules::SaveDataMissions() {
  // ResetMissions also calls this after emptying the field, so that an unreadable offer is not met
  // again at the next launch.
  Save("SaveDataMissions", dataMissionsUse);
}
void Modules::SaveDataChallenge() {
  Save("SaveDataChallenge", dataChallengeUse);
}
void Modules::SaveDataMissionsOld() {
  Save("SaveDataMissionsOld", dataMissionsOld);
}
void Modules::SaveDataChallengeOld() {
  Save("SaveDataChallengeOld", dataChallengeOld);
}
void Modules::SaveBonusWinFirst() {
  // Three fields share one entry, so saving one saves all: after the first bonus of a new profile
  // the text is "1;0;0".
  Save("SaveBonusWinFirst",
       Decimal(bonusFirst) + ";" + Decimal(bonusWin) + ";" + Decimal(totalWin));
}
void Modules::SaveNetworkNamePlay() {
  // Only the stored copy is filtered; the name in memory keeps its characters until the next load.
  // If none can be stored, OnlineName makes up a name then.
  Save("NetworkNamePlay", StorableName(namePlayOnline));
}
void Modules::SaveNetworkNameRoom() {
  Save("NetworkNameRoom", StorableName(nameRoomOnline));
}

// Writes the whole settings group together, whichever value changed.
void Modules::SaveSettingValue() {
  const auto& codes = AllLanguages::listLangShort;
  size_t i = indexLanguage >= 0 ? static_cast<size_t>(indexLanguage) : 0;
  // The language is stored by its code, not its index, so the choice survives a reordering of the
  // list. An index past the end is saved as "EN", a negative one as the first code.
  Save("SaveSetLanguage", i < codes.size() ? codes[i] : "EN");
  Save("SaveSetVolumeBG", Decimal(volumeBackground));
  Save("SaveSetVolumeAT", Decimal(volumeAction));
  Save("SaveReducedEffect", Decimal(reducedEffect));
  Save("SaveSkyEffect", Decimal(skyEffect));
  Save("SaveSensitivity", Decimal(valueSensitivity));
  Save("SaveCountryEnemy", Decimal(countryEnemy));
  Save("SaveCurvedWorld", Decimal(curvedWorld));
}

namespace {
// Key endings shared by the two functions below; their value arrays must keep this order and
// length, as the loops pair them by index.
const char* const kDateParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
}

// Stores a moment as six plain integers under the given prefix, so "Box" would use BoxYear to
// BoxSecond. Different prefixes keep separate moments.
void Modules::SaveNewDateTime(const std::string& firstSave) {
  DateTime now = LocalNow();
  const int values[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  for (int i = 0; i < 6; ++i) Store().SetInt(firstSave + kDateParts[i], values[i]);
  Store().Save();
}

// Starts from the current time and replaces each part that has an entry, so with nothing saved the
// result is now, and no time seems to have passed.
Modules::DateTime Modules::LoadOldDateTime(const std::string& firstSave) {
  DateTime now = LocalNow();
  // The pointers lead into now itself, so the loop changes the value that is returned.
  int* parts[] = {&now.year, &now.month, &now.day, &now.hour, &now.minute, &now.second};
  for (int i = 0; i < 6; ++i) {
    std::string key = firstSave + kDateParts[i];
    if (Store().HasKey(key)) *parts[i] = Store().GetInt(key);
  }
  return now;
}
