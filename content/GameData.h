// Installs the content's tables into the game code: operator settings, the text table, the shared
// tuning; and reads every data file once, so that a broken one stops the start (a DataError naming
// the file and the field) rather than a later scene.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "floor/AllLanguages.h"

namespace content {

class DataNode;
using SettingsValues = std::map<std::string, std::string, std::less<>>;

// The settings of data/settings.json, then the game state's initial values that depend on them.
SettingsValues ReadSettings(const DataNode& settings);
void InstallSettings();
// The text table of data/texts.json.
TextData ReadTextData(const DataNode& texts);
TextData LoadTextData();
void InstallTexts();
// The values several subsystems share (GameTuning), from data/track.json.
void InstallTuning();
// All of the above, then the records of every other data file.
void LoadGameData();
// The roof's links and LoadGameData, in the order the game needs them at start-up.
void InstallGameData();

}  // namespace content
