/*
 * Reads the settings, text and tuning data and puts the results in the game's shared tables. The
 * Read functions turn a parsed node into plain values, and the Install functions put such values
 * in place. InstallGameData is the start-up path: it installs the roof first, then LoadGameData
 * runs the installers, and after them the loaders, which are called here only for the reading they
 * do.
 */
#include "GameData.h"

#include "Controllers.h"
#include "DataReader.h"
#include "HeroContent.h"
#include "ItemContent.h"
#include "ResultPages.h"
#include "TrackContent.h"
#include "WorldEffects.h"
#include "engine/Log.h"
#include "floor/GameSettings.h"
#include "floor/GameTuning.h"
#include "floor/Modules.h"
#include "roof/GameRoof.h"

namespace content {

SettingsValues ReadSettings(const DataNode& settings) {
  SettingsValues values;
  for (const auto& [key, value] : settings.Members())
    if (key != "note") values[key] = value.As<std::string>();
  // The store's scrambling and the servers: without them a profile would read as empty.
  for (const char* needed : {"scrambleKey", "scoreServer", "webServer", "roomServer"})
    Required<std::string>(settings, needed);
  return values;
}

void InstallSettings() {
  // Has to come before the reset, which takes initial values from these settings.
  GameSettings::Install(ReadSettings(DataDocument("settings.json")));
  Modules::ResetToInitial();
}

TextData ReadTextData(const DataNode& j) {
  TextData data;
  data.gameName = Required<std::string>(j, "gameName");
  for (const auto& [key, list] : j.Object("texts").Members())
    data.texts[key] = list.As<std::vector<std::string>>();
  // An empty list under "texts" still makes an entry, but one under "nested" makes none, as the
  // key is created only when a first element is appended.
  for (const auto& [key, entries] : j.Object("nested").Members())
    for (const DataNode& entry : entries.Elements())
      data.nested[key].push_back(entry.As<std::vector<std::string>>());
  return data;
}

TextData LoadTextData() {
  return ReadTextData(DataDocument("texts.json"));
}

void InstallTuning() {
  const TrackSpec& track = LoadTrackSpec();
  GameTuning::Install({track.laneWidth, track.speedGame, track.maxSpeedGame, track.maxSpeedAni,
                       track.speedAddUseRocket});
}

void LoadGameData() {
  // The state record's speed group comes from the tuning: installed before the reset.
  InstallTuning();
  InstallSettings();
  InstallTexts();
  LoadTrackSpec();
  LoadHeroData();
  LoadItemData();
  LoadControllers();
  LoadLookData();
  LoadResultsData();
}

void InstallTexts() {
  TextData data = LoadTextData();
  // A missing English string is only logged, and the table is still built.
  for (const std::string& key : AllLanguages::MissingEnglish(data))
    engine::Log::Warning("content: text '" + key + "' has no English string");
  AllLanguages::Build(data);
}

void InstallGameData() {
  InstallRoof();
  LoadGameData();
}

}  // namespace content
