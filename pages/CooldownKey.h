// The free-key box (see CooldownBox).
#pragma once

#include "CooldownBox.h"

// Points the shared box logic at keys: claim times are saved under "GetKey", and the total at
// stake is totalKey.
class CooldownKey : public engine::Script<CooldownKey, CooldownBox> {
 public:
  CooldownKey() {
    kind_ = Kind{&AllLanguages::menuGetKeys,
                 &AllLanguages::menuNoteKeys,
                 "GetKey",
                 "Key",
                 &Modules::totalKey,
                 &Modules::SaveKey};
  }
};
