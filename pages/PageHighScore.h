// A result page's controller. For now only its entry point, which the run lifecycle calls.
#pragma once

#include "engine/Engine.h"

class PageHighScore : public engine::Script<PageHighScore> {
 public:
  // Fills and starts the page (not built yet: does nothing).
  void CallStart() {}
};
