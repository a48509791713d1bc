// A track block's own data. For now the code that names its template and the start call the
// pool makes; the block's contents come with the track's code.
#pragma once

#include <string>

#include "engine/Engine.h"

class TerrainInformation : public engine::Script<TerrainInformation> {
 public:
  std::string codeTerrain;
  float lengthTerrain = 0;

  // Prepares the block's contents once, when the pool makes it (not built yet: does nothing).
  void GetStart() {}
};
