// Touches on the run screen as swipes and double taps, and the desktop's keys as the same
// gestures. Distances are screen pixels scaled from the 480 x 800 reference screen, so a swipe
// is the same length of thumb on every screen.
#include <cmath>

#include "PageMainGame.h"
#include "hero/HeroController.h"

using engine::Vector2;

namespace {
// A second press this close to the first (reference pixels) is a double tap.
constexpr float kDoubleTapRadius = 10.0f;
// Seconds a press stays armed for a double tap.
constexpr float kDoubleTapTime = 0.25f;
}  // namespace

void PageMainGame::InputButtonDown() {
  ReadPointerStrokes(false);
}

void PageMainGame::InputButtonStay() {
  ReadPointerStrokes(true);
}

void PageMainGame::InputButtonUp() {
  ReadPointerStrokes(true);
}

void PageMainGame::ReadPointerStrokes(bool heldBefore) {
  // The touch area's callbacks come once a frame each, and a quick flick can press, move and
  // lift within one frame: the frame's pointer events, in order, are the whole stroke. Read
  // once, by whichever callback comes first.
  const int64_t frame = world().time().frameCount();
  if (strokesReadFrame == frame) return;
  strokesReadFrame = frame;
  const engine::Input& input = world().input();
  bool held = heldBefore;
  for (const engine::PointerInputEvent& e : input.pointerEvents()) {
    switch (e.kind) {
      case engine::PointerInputEvent::Press:
        TouchPressedAt(e.position);
        held = true;
        break;
      case engine::PointerInputEvent::Move:
        if (held) TouchMovedTo(e.position);  // a mouse also moves with its button up
        break;
      case engine::PointerInputEvent::Release:
        if (held) TouchReleasedAt(e.position);
        held = false;
        break;
    }
  }
}

void PageMainGame::TouchPressedAt(Vector2 at) {
  const engine::Input& input = world().input();
  const float radius =
      kDoubleTapRadius * (static_cast<float>(input.screenWidth()) / Modules::KTCScenes.first);
  if (Vector2::Distance(oldTap, at) > radius) {
    oldTap = at;
    // Not cancelled by a later press: an earlier pending reset may clear a later armed tap.
    Invoke("ResetDoubleTap", kDoubleTapTime);
  } else {
    if (HeroController* hero = Hero()) hero->UseSkis();
    oldTap = {-1000, -1000};
  }
  startPos = at;
  firstSwipe = true;
}

void PageMainGame::TouchMovedTo(Vector2 at) {
  if (!firstSwipe) return;  // a touch swipes at most once
  const engine::Input& input = world().input();
  const float dx = std::fabs(at.x - startPos.x);
  const float dy = std::fabs(at.y - startPos.y);
  if (dx > dy) {
    if (dx > minSwipeDistX * static_cast<float>(input.screenWidth()) / Modules::KTCScenes.first)
      Swipe(at.x > startPos.x ? "right" : "left");
  } else if (dy >
             minSwipeDistY * static_cast<float>(input.screenHeight()) / Modules::KTCScenes.second) {
    // An exact diagonal counts as vertical.
    Swipe(at.y > startPos.y ? "up" : "down");
  }
}

void PageMainGame::TouchReleasedAt(Vector2 at) {
  // A flick that moves and lifts between two frames is seen only at its release.
  TouchMovedTo(at);
  firstSwipe = false;
  oldSwipe.clear();
}

void PageMainGame::Swipe(const std::string& direction) {
  const bool checkMoreMove = oldSwipe.empty();
  oldSwipe = direction;
  firstSwipe = false;
  HeroController* hero = Hero();
  if (!hero) return;
  if (direction == "right")
    hero->MoveRight(checkMoreMove);
  else if (direction == "left")
    hero->MoveLeft(checkMoreMove);
  else if (direction == "up")
    hero->MoveUp(checkMoreMove);
  else
    hero->MoveDown(checkMoreMove);
}

void PageMainGame::ForwardKeys() {
  // The arrow keys are whole swipes of their own, the space bar a double tap. The hero checks
  // the game state itself, as it does for touches.
  const engine::Input& input = world().input();
  if (Modules::statusGame == StatusGame::menu) {
    const bool tap = input.GetKeyDown(engine::Key::Return) || input.GetKeyDown(engine::Key::Up);
    if (tap && containUIMenu && containUIMenu->activeSelf() && CheckNoMessageShow())
      ClickPlayGame(true);
    return;
  }
  HeroController* hero = Hero();
  if (!hero) return;
  if (input.GetKeyDown(engine::Key::Left)) hero->MoveLeft(true);
  if (input.GetKeyDown(engine::Key::Right)) hero->MoveRight(true);
  if (input.GetKeyDown(engine::Key::Up)) hero->MoveUp(true);
  if (input.GetKeyDown(engine::Key::Down)) hero->MoveDown(true);
  if (input.GetKeyDown(engine::Key::Space)) hero->UseSkis();
}
