// The two moments of a box's animations that reach game code: the opening animation plays the
// box sound, the end of the closing one takes the box away.
#pragma once

#include "engine/Engine.h"

class DeactiveMessageBox : public engine::Script<DeactiveMessageBox> {
 public:
  static void RegisterMethods(engine::MethodRegistry<DeactiveMessageBox>& r) {
    r.Add("PlayAudioShow", &DeactiveMessageBox::PlayAudioShow);
    r.Add("DeactiveBox", &DeactiveMessageBox::DeactiveBox);
  }

  void PlayAudioShow();
  void DeactiveBox();
};
