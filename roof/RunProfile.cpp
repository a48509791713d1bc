#include "RunProfile.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <functional>

#include "floor/Modules.h"

namespace {

std::string FromInt(int v) {
  return std::to_string(v);
}
bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
// Floats travel as their bits: a checkpoint read back one unit off lays the track elsewhere.
std::string FromFloat(float v) {
  return std::to_string(std::bit_cast<uint32_t>(v));
}
bool ToFloat(const std::string& s, float& out) {
  uint32_t bits = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), bits);
  if (ec != std::errc() || p != s.data() + s.size()) return false;
  out = std::bit_cast<float>(bits);
  return true;
}
std::string FromList(const std::vector<std::string>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) out += (i ? ";" : "") + list[i];
  return out;
}
std::vector<std::string> ToList(const std::string& s) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(';', from);
    out.push_back(s.substr(from, at - from));
    if (at == std::string::npos) return out;
    from = at + 1;
  }
}

struct Value {
  const char* name;
  std::function<std::string()> get;
  std::function<bool(const std::string&)> set;
};

Value Int(const char* name, int& field) {
  return {name, [&field] { return FromInt(field); },
          [&field](const std::string& s) { return ToInt(s, field); }};
}
Value Float(const char* name, float& field) {
  return {name, [&field] { return FromFloat(field); },
          [&field](const std::string& s) { return ToFloat(s, field); }};
}
Value Text(const char* name, std::string& field) {
  return {name, [&field] { return field; },
          [&field](const std::string& s) {
            field = s;
            return true;
          }};
}
Value List(const char* name, std::vector<std::string>& field) {
  return {name, [&field] { return FromList(field); },
          [&field](const std::string& s) {
            field = ToList(s);
            return true;
          }};
}

const std::vector<Value>& Values() {
  using M = Modules;
  static const std::vector<Value> values = {
      // the hero and the board, and what the player owns of them
      Text("codeHeroUse", M::codeHeroUse),
      Text("codeSkisUse", M::codeSkisUse),
      List("listHeroUnlock", M::listHeroUnlock),
      List("listSkisUnlock", M::listSkisUnlock),
      // upgrades lengthen the power-ups
      Int("levelUpgradeRocket", M::levelUpgradeRocket),
      Int("levelUpgradePower", M::levelUpgradePower),
      Int("levelUpgradeMagnet", M::levelUpgradeMagnet),
      Int("levelUpgradeXPoint", M::levelUpgradeXPoint),
      Int("levelUpgradeCable", M::levelUpgradeCable),
      Int("levelUpgradeSkis", M::levelUpgradeSkis),
      // what the run may spend: revives, hoverboards, the two in-run items
      Int("totalKey", M::totalKey),
      Int("totalSkis", M::totalSkis),
      Int("totalHeadStart", M::totalHeadStart),
      Int("totalScoreBooster", M::totalScoreBooster),
      // the best score: the target of the run and whether its end is a new best
      Float("totalScore", M::totalScore),
      // whether the end of a run first offers the first-win bonus
      Int("bonusFirst", M::bonusFirst),
      // settings that change play
      Int("valueSensitivity", M::valueSensitivity),
      Text("gameGuide", M::gameGuide),
      Int("stepGuide", M::stepGuide),
      // the track checkpoint the run starts from
      Int("indexTypeTerrain", M::indexTypeTerrain),
      Int("indexRunTerrain", M::indexRunTerrain),
      Float("pointRunTerrain", M::pointRunTerrain),
      Float("pointHeroTerrain", M::pointHeroTerrain),
      Text("listCodeTerrain", M::listCodeTerrain),
      // the day's mission and challenge lay their tokens on the track
      Text("dataMissionsUse", M::dataMissionsUse),
      Text("dataChallengeUse", M::dataChallengeUse),
      Int("indexItemMissions", M::indexItemMissions),
      Int("totalItemMissions", M::totalItemMissions),
      Int("runItemMissions", M::runItemMissions),
      Int("indexBonusMissions", M::indexBonusMissions),
      Int("totalBonusMissions", M::totalBonusMissions),
      Int("indexBonusChallenge", M::indexBonusChallenge),
      Int("totalBonusChallenge", M::totalBonusChallenge),
      List("listTextRequire", M::listTextRequire),
      List("listTextColect", M::listTextColect),
  };
  return values;
}

}  // namespace

RunProfileValues CaptureRunProfile() {
  RunProfileValues out;
  for (const Value& v : Values()) out.emplace_back(v.name, v.get());
  return out;
}

bool ApplyRunProfile(const RunProfileValues& values, std::string& error) {
  for (const auto& [name, text] : values) {
    for (const Value& v : Values()) {
      if (name != v.name) continue;
      if (!v.set(text)) {
        error = "the profile value " + name + " does not read ('" + text + "')";
        return false;
      }
      break;
    }
  }
  return true;
}
