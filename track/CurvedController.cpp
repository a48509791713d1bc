/*
 * Start switches the object off when the setting is 0 and otherwise finds the CurvedWorld. In
 * play, FixedUpdate sends two bends and two biases through StepChannel, each with its own limits,
 * flag and pace, which the controller keeps between steps.
 */
#include "CurvedController.h"

#include "LookRandom.h"

namespace {
// One channel: draws its step when it stands, else moves and stops at a limit. Returns the
// new amount.
float StepChannel(float amount, float minValue, float maxValue, const FloatPair& speed,
                  bool& running, float& step, engine::Random& random) {
  if (!running) {
    // The game speed is applied at the draw, so a later change of it reaches this channel only
    // with its next pace.
    step = random.Range(speed.first, speed.second) * Modules::speedGame;
    running = true;
    return amount;
  }
  amount += step;
  // From 1.995 with a limit of 2, a step of 0.01 gives 2.005; the channel returns 2 and draws
  // again on the next call.
  if (amount > maxValue) {
    running = false;
    return maxValue;
  }
  if (amount < minValue) {
    running = false;
    return minValue;
  }
  return amount;
}
}  // namespace

void CurvedController::Start() {
  if (Modules::curvedWorld == 0) {
    gameObject().SetActive(false);
    return;
  }
  myCurved = gameObject().GetComponent<engine::CurvedWorld>();
}

void CurvedController::FixedUpdate() {
  if (Modules::statusGame != StatusGame::play || !myCurved) return;
  engine::CurvedWorld& c = *myCurved;
  engine::Random& random = LookRandom(world());
  c.SetHorizontalBend(StepChannel(c.horizontalBend(), minXBend, maxXBend, speedXBend, mesRunXBend,
                                  valueXBend, random));
  c.SetVerticalBend(StepChannel(c.verticalBend(), minYBend, maxYBend, speedYBend, mesRunYBend,
                                valueYBend, random));
  c.SetHorizontalBias(StepChannel(c.horizontalBias(), minXBias, maxXBias, speedXBias, mesRunXBias,
                                  valueXBias, random));
  c.SetVerticalBias(StepChannel(c.verticalBias(), minYBias, maxYBias, speedYBias, mesRunYBias,
                                valueYBias, random));
}
