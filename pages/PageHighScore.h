// The page of a new best score, shown by the game-over handling before any other result page:
// "NEW HIGH SCORE" over the best counting up from 0, and a copy of the chosen character running
// into view. A tap (or the Back key) goes on to the mystery boxes picked up in the run, or to
// the leaderboard. It sits on "MainCamera" of the page root Modules::containHighScore.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class PageHighScore : public engine::Script<PageHighScore> {
 public:
  static void RegisterMethods(engine::MethodRegistry<PageHighScore>& r) {
    r.Add("TapToContinue", &PageHighScore::TapToContinue);
  }

  TextRef textHighScore;                    // the page's large number; carries an EffectUpScore
  engine::Vector3 pointBeginHero{0, 0, 0};  // world position where the copy appears
  engine::Vector3 pointShowHero{0, 0, 0};   // world position where it stops
  engine::Vector3 angleBeginHero{0, 0, 0};  // its Euler angles, degrees
  float speedMove = 3.0f;                   // units per second
  ObjectRef myHero;                         // the copy of the last showing, or none
  TextRef textTitleHighScore, textTapToContinue;

  void CallStart();
  void ChangeAllLanguage();
  void Update() override;
  void TapToContinue();
  void MovePageOver();
};
