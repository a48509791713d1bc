/*
 * Gives the backdrop and the glow their win or loss colour, passing over an unset material.
 */
#include "ColorBGWinLose.h"

void ColorBGWinLose::SetColor(bool winStatus) {
  if (matBackground) matBackground->SetColor(winStatus ? winBackground : loseBackground);
  if (matGlow) matGlow->SetColor(winStatus ? winGlow : loseGlow);
}
