// A result page's controller. For now only its entry point, which the run lifecycle calls.
#pragma once

#include "engine/Engine.h"

class PageOpenMysteryBox : public engine::Script<PageOpenMysteryBox> {
 public:
  // Fills and starts the page (not built yet: does nothing).
  void CallStart() {}
};
