/*
 * Sets the turn afresh each frame, so a resized or rotated screen is followed.
 */
#include "RotateParticleSpeed.h"

#include <algorithm>

float RotateParticleSpeed::AngleFor(int width, int height, float numChange) {
  // Whole screens side by side: 0 for any portrait screen.
  const int q = height > 0 ? width / height : 0;
  // With numChange 15, q = 0 gives -135 and q = 1 gives -135 + 25 = -110.
  const float angle = -120.0f - numChange + numChange * static_cast<float>(q) * 1.6666666f;
  return std::clamp(angle, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
  const engine::Input& input = world().input();
  transform().SetEulerAngles(
      {0, AngleFor(input.screenWidth(), input.screenHeight(), numChange), 0});
}
