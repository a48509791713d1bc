// The saved profile: reading every entry at start-up and the one-field save operations.
#include <ctime>

#include "AllLanguages.h"
#include "Modules.h"
#include "SaveLoadData.h"
#include "floor/RoofLinks.h"

namespace {
engine::Preferences& Store() {
  return engine::World::Current()->prefs();
}

// Loads a scrambled entry; an empty result means absent.
std::string Load(const std::string& key, const std::string& absent) {
  std::string v = SaveLoadData::LoadData(key, true);
  return v.empty() ? absent : v;
}
void Save(const std::string& key, const std::string& value) {
  SaveLoadData::SaveData(key, value, true);
}
std::string Decimal(int v) {
  return std::to_string(v);
}

// Splits "a;b;c" into exactly three integers; missing pieces read as 0.
void SplitTriple(const std::string& text, int& a, int& b, int& c) {
  std::vector<std::string> p = Modules::SplitList(text);
  a = p.size() > 0 ? Modules::IntParseFast(p[0]) : 0;
  b = p.size() > 1 ? Modules::IntParseFast(p[1]) : 0;
  c = p.size() > 2 ? Modules::IntParseFast(p[2]) : 0;
}

std::string RemoveSpaces(std::string s) {
  std::erase(s, ' ');
  return s;
}
}  // namespace

int Modules::IntParseFast(const std::string& value) {
  // Wrapping arithmetic, no sign and no checks, as the saved numbers were always written by us.
  uint32_t result = 0;
  for (unsigned char u : value) result = result * 10u + static_cast<uint32_t>(u - 48);
  return static_cast<int>(result);
}

std::string Modules::FormatCount(int total) {
  // Totals pass through a 32-bit float first, as they always have in saved profiles.
  return Decimal(engine::Mathf::RoundToInt(static_cast<double>(static_cast<float>(total))));
}

std::string Modules::FormatThousandths(float value) {
  return Decimal(engine::Mathf::RoundToInt(static_cast<double>(value * 1000.0f)));
}

float Modules::ParseThousandths(const std::string& text) {
  int v;
  if (!text.empty() && text[0] == '-') {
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
    if (i) out += separator;
    out += items[i];
  }
  return out;
}

std::vector<std::string> Modules::SplitText(const std::string& text, char separator) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t semi = text.find(separator, start);
    out.push_back(text.substr(start, semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}

Modules::DateTime Modules::LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// ---- reading the profile ----

namespace {
void ChooseLanguage() {
  Modules::autoCheckLang = Modules::IntParseFast(Load("SaveCheckLanguage", "1"));
  const auto& codes = AllLanguages::listLangShort;
  const auto& support = AllLanguages::listSupport;
  if (Modules::autoCheckLang == 1) {
    std::string code = Roof().CountryCode(engine::World::Current()->device().systemLanguage());
    for (size_t i = 0; i < codes.size(); ++i)
      if (codes[i] == code && i < support.size() && support[i]) {
        Modules::indexLanguage = static_cast<int>(i);
        Modules::autoCheckLang = 0;
        Modules::SaveCheckLanguage();
        Modules::SaveSettingValue();
        if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
        return;
      }
  }
  std::string stored = Load("SaveSetLanguage", "EN");
  size_t position = 0;
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == stored) {
      position = i;
      break;
    }
  if (position < support.size() && support[position])
    Modules::indexLanguage = static_cast<int>(position);
  if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

void CheckNewDay() {
  int day, month, year;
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

std::string OnlineName(const std::string& key, const std::string& prefix) {
  std::string name = RemoveSpaces(SaveLoadData::LoadData(key, true));
  if (name.empty())
    name = prefix + std::to_string(engine::World::Current()->random().Range(0, 1000));
  return name;
}
}  // namespace

void Modules::LoadDataSave() {
  const std::string& id = engine::World::Current()->device().uniqueIdentifier();
  SaveLoadData::khoaBiMat = id.substr(0, 5);

  totalScore = static_cast<float>(
      IntParseFast(Load("SaveScore", Decimal(engine::Mathf::RoundToInt(totalScore)))));
  totalCoin = IntParseFast(Load("SaveCoin", "0"));
  totalKey = IntParseFast(Load("SaveKey", "0"));
  totalSkis = IntParseFast(Load("SaveSkis", "5"));
  totalHeadStart = IntParseFast(Load("SaveHeadStart", "3"));
  totalScoreBooster = IntParseFast(Load("SaveScoreBooster", "0"));
  codeHeroUse = Load("SaveBodyHero", "001");
  codeSkisUse = Load("SaveSkisHero", "001");
  levelUpgradeRocket = IntParseFast(Load("SaveLevelRocket", "0"));
  levelUpgradePower = IntParseFast(Load("SaveLevelPower", "0"));
  levelUpgradeMagnet = IntParseFast(Load("SaveLevelMagnet", "0"));
  levelUpgradeXPoint = IntParseFast(Load("SaveLevelXPoint", "0"));
  levelUpgradeCable = IntParseFast(Load("SaveLevelCable", "0"));
  levelUpgradeSkis = IntParseFast(Load("SaveLevelSkis", "0"));

  listHeroUnlock = SplitList(Load("SaveHeroUnlock", "001"));
  listSkisUnlock = SplitList(Load("SaveSkisUnlock", "001"));

  ChooseLanguage();
  if (fbName == "Null") fbName = AllLanguages::Text(AllLanguages::topNoName);

  volumeBackground = IntParseFast(Load("SaveSetVolumeBG", "1"));
  volumeAction = IntParseFast(Load("SaveSetVolumeAT", "1"));
  reducedEffect = IntParseFast(Load("SaveReducedEffect", "0"));
  valueSensitivity = IntParseFast(Load("SaveSensitivity", "60"));
  countryEnemy = IntParseFast(Load("SaveCountryEnemy", "1"));
  curvedWorld = IntParseFast(Load("SaveCurvedWorld", "1"));
  clickRate = IntParseFast(Load("SaveRateGame", "0"));
  coinMaxInvite = IntParseFast(Load("SaveCheckInviteFB", "5000"));

  // A checkpoint saved by another version of the track is dropped; the hero's height stays.
  if (Store().GetInt("SaveVersionCode", 0) != versionCode) {
    Store().SetInt("SaveVersionCode", versionCode);
    Store().Save();
    SaveLoadData::DeleteVar("SaveIndexTypeTerrain");
    SaveLoadData::DeleteVar("SaveIndexRunTerrain");
    SaveLoadData::DeleteVar("SavePointRunTerrain");
    SaveLoadData::DeleteVar("SaveCodeRunTerrain");
  }
  indexTypeTerrain = IntParseFast(Load("SaveIndexTypeTerrain", "0"));
  indexRunTerrain = IntParseFast(Load("SaveIndexRunTerrain", "0"));
  pointRunTerrain = ParseThousandths(Load("SavePointRunTerrain", "0"));
  pointHeroTerrain = ParseThousandths(Load("SavePointHeroTerrain", "0"));
  listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

  gameGuide = Load("SaveGameGuide", "YES");
  CheckNewDay();

  dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
  dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
  dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
  dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

  namePlayOnline = OnlineName("NetworkNamePlay", "Play");
  nameRoomOnline = OnlineName("NetworkNameRoom", "Room");

  SplitTriple(Load("SaveBonusWinFirst", "0;0;0"), bonusFirst, bonusWin, totalWin);
}

// ---- one-field saves ----

void Modules::SaveScore() {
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
  Save("SaveBonusWinFirst",
       Decimal(bonusFirst) + ";" + Decimal(bonusWin) + ";" + Decimal(totalWin));
}
void Modules::SaveNetworkNamePlay() {
  Save("NetworkNamePlay", namePlayOnline);
}
void Modules::SaveNetworkNameRoom() {
  Save("NetworkNameRoom", nameRoomOnline);
}

void Modules::SaveSettingValue() {
  const auto& codes = AllLanguages::listLangShort;
  size_t i = indexLanguage >= 0 ? static_cast<size_t>(indexLanguage) : 0;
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
const char* const kDateParts[] = {"Year", "Month", "Day", "Hour", "Minute", "Second"};
}

void Modules::SaveNewDateTime(const std::string& firstSave) {
  DateTime now = LocalNow();
  const int values[] = {now.year, now.month, now.day, now.hour, now.minute, now.second};
  for (int i = 0; i < 6; ++i) Store().SetInt(firstSave + kDateParts[i], values[i]);
  Store().Save();
}

Modules::DateTime Modules::LoadOldDateTime(const std::string& firstSave) {
  DateTime now = LocalNow();
  int* parts[] = {&now.year, &now.month, &now.day, &now.hour, &now.minute, &now.second};
  for (int i = 0; i < 6; ++i) {
    std::string key = firstSave + kDateParts[i];
    if (Store().HasKey(key)) *parts[i] = Store().GetInt(key);
  }
  return now;
}
