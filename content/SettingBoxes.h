// The settings box and, in front of it, the language list box of the main page.
#pragma once

#include "engine/Engine.h"

namespace content {

struct SettingBoxes {
  engine::GameObject* setting = nullptr;       // carries MessageSetting
  engine::GameObject* listLanguage = nullptr;  // carries MessageListLanguage
};

// `pauseBox` is the pause box whose texts a language change refreshes (may be null).
SettingBoxes BuildSettingBoxes(engine::GameObject& canvas, engine::GameObject* pauseBox);

}  // namespace content
