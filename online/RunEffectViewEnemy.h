// The rival panel of a race run: the rival's avatar and live picture while the race runs, then
// the race's end. The first result of a race is the one that counts: a win plays "TriWin", a
// loss "TriLose"; when that animation ends (HideEffect, bound in the layout) the run screen
// gives way to the result stage and its box. It sits on Modules::panelViewEnemy.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"

class RunEffectViewEnemy : public engine::Script<RunEffectViewEnemy> {
 public:
  static void RegisterMethods(engine::MethodRegistry<RunEffectViewEnemy>& r) {
    r.Add("HideEffect", &RunEffectViewEnemy::HideEffect);
  }

  TextRef textMessage;
  engine::Color colorWin = engine::Color(0, 1, 0, 1);
  engine::Color colorLose = engine::Color(1, 0, 0, 1);
  ClipRef audioEffect;
  engine::Ref<engine::ui::Image> avatarEnemy;
  ObjectRef imageCheck, imageLoading;
  engine::Ref<engine::Animator> myAni;
  bool statusRun = false;  // this race's result is shown
  ObjectRef modelResultOnline;
  bool mesWin = false;
  std::string stringTitle;
  int bonusCoins = 0;

  // At the start of a race run.
  void ResetView();
  // The race's result for this player; later calls of the same race do nothing.
  void StartView(bool gameWin);
  // The end of the win or lose animation.
  void HideEffect();
};
