// The banner's sound: each time the banner shows, it plays once.
#pragma once

#include "engine/Engine.h"

class PlayAudioOnEnable : public engine::Script<PlayAudioOnEnable> {
 public:
  void OnEnable() override;
};
