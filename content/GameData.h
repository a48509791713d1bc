// Installs the content's tables into the game code: operator settings, the text table.
#pragma once

#include "floor/AllLanguages.h"

namespace content {

// The settings of data/settings.json, then the game state's initial values that depend on them.
void InstallSettings();
// The text table of data/texts.json.
TextData LoadTextData();
void InstallTexts();
// Both, in the order the game needs them at start-up.
void InstallGameData();

}  // namespace content
