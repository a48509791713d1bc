// Shows the track's block pool exactly while its own object is shown: on the main page's
// content, so that no other page draws or steps the track behind it.
#pragma once

#include "engine/Engine.h"

class CheckActiveMain : public engine::Script<CheckActiveMain> {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
