// The free-hoverboard box (see CooldownBox).
#pragma once

#include "CooldownBox.h"

// Points the shared box logic at hoverboards: claim times are saved under "GetSkis", and the total
// at stake is totalSkis.
class CooldownSkis : public engine::Script<CooldownSkis, CooldownBox> {
 public:
  CooldownSkis() {
    kind_ = Kind{&AllLanguages::menuGetHoverboard,
                 &AllLanguages::menuNoteHoverboard,
                 "GetSkis",
                 "Skis",
                 &Modules::totalSkis,
                 &Modules::SaveSkis};
  }
};
