// A plain results screen on the leaderboard page's root, shown until the page's own screen
// exists: the run's score and coins, the best score and "Tap to continue", which goes home as
// the result pages do (the page root hidden, the main page shown and, after a run, reset to the
// menu). The Back key acts as the tap. It sits on a canvas under the page root and fills itself
// in each time the root shows.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class ResultsStandIn : public engine::Script<ResultsStandIn> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ResultsStandIn>& r) {
    r.Add("TapToContinue", &ResultsStandIn::TapToContinue);
  }

  ObjectRef pageRoot;
  TextRef textTitle, textScore, textCoin, textBest, textTapToContinue;

  void OnEnable() override;
  // After the frame's updates: the main page, shown by the tap, must not take the same Back key.
  void LateUpdate() override;
  void TapToContinue();

 private:
  // The Back key of the page that opened this one, in the same frame, is not a tap here.
  int64_t frameShown_ = -1;
};
