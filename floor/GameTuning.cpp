/*
 * Keeps one function-local record, zeroed on first use, which Install overwrites whole.
 */
#include "GameTuning.h"

void GameTuning::Install(const Values& values) {
  Installed() = values;
}

const GameTuning::Values& GameTuning::Get() {
  return Installed();
}

GameTuning::Values& GameTuning::Installed() {
  static Values values;
  return values;
}
