#include "AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"
#include "floor/GameTuning.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "hero/MessageSaveMe.h"
#include "roof/PageMainGame.h"
#include "roof/RunRecorder.h"
#include "track/BarrierInformation.h"
#include "track/TerrainController.h"

namespace app {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Heights of the two rays above the hero's feet: a low barrier or small obstacle meets only the
// lower one, a high bar only the upper one, a train both.
constexpr float kFeet = 0.5f;
constexpr float kHead = 1.9f;
// Rays start this far ahead of the hero's centre in its own lane (just past its front), and this
// far behind it in the other lanes (a train beside the hero closes that lane too).
constexpr float kOwnStart = 0.6f;
constexpr float kSideStart = -2.5f;
constexpr float kLookAhead = 120;  // units

// Seconds before a barrier arrives at which the hero acts.
constexpr float kDodgeTime = 0.9f;
constexpr float kJumpTime = 0.28f;
constexpr float kRollTime = 0.2f;
constexpr float kChangeTime = 0.45f;
// Seconds a box is given to open before it is tapped, and between two presses.
constexpr double kBoxOpen = 0.6;
constexpr double kPressGap = 0.12;

bool Shown(const ObjectRef& o) {
  return o && o->activeInHierarchy();
}

const char* Ending(const HeroController& hero) {
  switch (hero.mesAniRunNow) {
    case TypeAniRun::dieFront:
      return "crashed head-on";
    case TypeAniRun::dieBack:
      return "crashed and fell back";
    case TypeAniRun::dieBackScene:
      return "thrown back into a barrier";
    case TypeAniRun::dieCatch:
      return "caught by the chaser";
    default:
      break;
  }
  return RunEnding();
}
}  // namespace

AutoPlayer::AutoPlayer(engine::World& world, bool revive, double giveUpSeconds, int startKeys)
    : world_(world), revive_(revive), giveUpSeconds_(giveUpSeconds), startKeys_(startKeys) {}

void AutoPlayer::Press(int key) {
  world_.input().QueueKey(static_cast<engine::Key>(key), true);
  heldKey_ = key;
  lastPress_ = world_.time().time();
}

void AutoPlayer::TapAt(Vector2 screen) {
  world_.input().QueuePointer(screen, true);
  pointerHeld_ = true;
  pointerAt_ = screen;
  waitUntil_ = world_.time().time() + kBoxOpen;
}

bool AutoPlayer::TapWidget(GameObject* root, const char* path) {
  GameObject* o = root ? root->Find(path) : nullptr;
  auto* rect = o ? o->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return false;
  TapAt(rect->ScreenBounds().center());
  return true;
}

float AutoPlayer::TrackSpeed() const {
  TerrainController* track = TerrainController::Main();
  const float edit = track ? track->numEditSpeed : 0.0f;
  return std::max(edit * Modules::speedGame * Modules::speedAddMoreUse, 1.0f);
}

void AutoPlayer::Act() {
  // Whatever was pressed last frame is let go first.
  if (pointerHeld_) {
    world_.input().QueuePointer(pointerAt_, false);
    pointerHeld_ = false;
    return;
  }
  if (heldKey_ >= 0) {
    world_.input().QueueKey(static_cast<engine::Key>(heldKey_), false);
    heldKey_ = -1;
    return;
  }
  const double now = world_.time().time();
  const Vector2 centre{world_.input().screenWidth() * 0.5f, world_.input().screenHeight() * 0.5f};
  const StatusGame status = Modules::statusGame;

  // Boxes and pages first: they stand in front of everything else.
  if (Shown(Modules::containAchievement)) {
    if (now >= waitUntil_)
      TapWidget(Modules::containAchievement.get(), "CanvasAchievement/Buttons/ButtonHome");
    return;
  }
  for (const ObjectRef* page : {&Modules::containHighScore, &Modules::containOpenBox})
    if (Shown(*page)) {
      if (now >= waitUntil_) TapAt(centre);  // "Tap to continue"
      return;
    }
  if (Shown(Modules::bonusFirstBox)) {
    if (now >= waitUntil_) TapWidget(Modules::bonusFirstBox.get(), "Panel/ButtonClose");
    return;
  }
  if (Shown(Modules::mesNotEnoughKey)) {
    if (now >= waitUntil_) TapWidget(Modules::mesNotEnoughKey.get(), "Panel/ButtonCancel");
    return;
  }
  if (Shown(Modules::mesSaveMeBox)) {
    auto* saveMe = Modules::mesSaveMeBox->GetComponent<MessageSaveMe>();
    const bool affordable = Modules::totalKey >= Modules::RebornPrice();
    if (revive_ && affordable && saveMe && saveMe->mesShow && now >= waitUntil_)
      TapWidget(Modules::mesSaveMeBox.get(), "Panel/ButtonSaveMe");
    return;
  }

  if (status == StatusGame::menu) {
    PageMainGame* page = PageMainGame::Main();
    // From the third launch on the menu asks for a rating; the bot declines, as a player who
    // closes the box does, and is asked again next time.
    if (page && Shown(page->rateBox)) {
      if (now >= waitUntil_) TapWidget(page->rateBox.get(), "Panel/ButtonClose");
      return;
    }
    if (!page || !Shown(page->containUIMenu) || !page->CheckNoMessageShow()) {
      waitUntil_ = now + 1.0;
      return;
    }
    if (now < waitUntil_ || stayInMenu_) return;
    // The bot plays runs, not the first-launch tutorial.
    Modules::gameGuide = "NO";
    if (startKeys_ > 0) {
      Modules::totalKey = startKeys_;
      Modules::SaveKey();
      startKeys_ = 0;
    }
    TapAt(centre);
    return;
  }
  if (status != StatusGame::play) {
    waitUntil_ = std::max(waitUntil_, now + kBoxOpen);  // a box opening after the crash
    return;
  }
  HeroController* hero = HeroController::Main();
  if (hero && now - lastPress_ >= kPressGap) ActInRun(*hero);
}

AutoPlayer::Ahead AutoPlayer::Look(float laneX, float y) const {
  Ahead a;
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world_);
  const float start = std::fabs(laneX - Modules::mainCharacter->transform().position().x) <
                              0.5f * GameTuning::LaneWidth()
                          ? kOwnStart
                          : kSideStart;
  for (float height : {kFeet, kHead}) {
    auto hit =
        physics.Raycast({laneX, y + height, start}, Vector3::Forward(), kLookAhead, barrierMask_);
    if (!hit) continue;
    const float d = hit->distance + start - kOwnStart;  // from the hero's front
    const engine::Bounds b = hit->collider->bounds();
    const auto* info = hit->collider->gameObject().GetComponent<BarrierInformation>();
    const float bottom = b.min().y - y, top = b.max().y - y;
    if (info && info->typeBarrier == TypeBarrier::slowSpeed)
      a.low = std::min(a.low, d);
    else if (bottom > 1.3f)
      a.high = std::min(a.high, d);
    else if (top < 1.7f)
      a.low = std::min(a.low, d);
    else
      a.block = std::min(a.block, d);
  }
  return a;
}

void AutoPlayer::ActInRun(HeroController& hero) {
  if (barrierMask_ == 0) barrierMask_ = engine::Layers::GetMask({"PXR-Barrier"});
  const float y = hero.transform().position().y;
  const int lane = std::clamp(hero.numberLaneOld, -1, 1);
  const float speed = TrackSpeed();
  const Ahead own = Look(GameTuning::LaneX(lane), y);
  const bool free = hero.doneMoveLeftRight && hero.doneBackHero;
  const bool grounded = free && hero.doneJumpHero && !hero.checkFalling;
  if (rideHoverboard_ && !boardTaken_ && grounded && playSeconds_ >= 1.0) {
    boardTaken_ = true;
    Press(static_cast<int>(engine::Key::Space));
    return;
  }
  if (playSeconds_ >= giveUpSeconds_) {
    // Done dodging; but a stumble still holds the track until the hero does something.
    current_.gaveUp = true;
    if (grounded && Modules::speedAddMoreUse == 0) Press(static_cast<int>(engine::Key::Up));
    return;
  }

  if (free && own.block < speed * kDodgeTime) {
    // Away from what cannot be passed: to the neighbouring lane whose next such barrier is
    // furthest, if it is clear beside the hero.
    int best = 0;
    float bestBlock = own.block + 4.0f;
    for (int d : {-1, 1}) {
      const int other = lane + d;
      if (other < -1 || other > 1) continue;
      const Ahead side = Look(GameTuning::LaneX(other), y);
      // Beside the hero, or arriving before the lane change is over.
      if (side.block < speed * kChangeTime) continue;
      if (side.block > bestBlock || (side.block == bestBlock && other == 0)) {
        best = d;
        bestBlock = side.block;
      }
    }
    if (best != 0) {
      Press(static_cast<int>(best < 0 ? engine::Key::Left : engine::Key::Right));
      return;
    }
  }
  if (!grounded) return;
  if (Modules::speedAddMoreUse == 0) {
    // A stumble holds the track until the hero does something.
    Press(static_cast<int>(engine::Key::Up));
    return;
  }
  if (own.low < speed * kJumpTime) {
    Press(static_cast<int>(engine::Key::Up));
    return;
  }
  if (own.high < speed * kRollTime && !hero.isDown) Press(static_cast<int>(engine::Key::Down));
}

void AutoPlayer::Observe() {
  const StatusGame status = Modules::statusGame;
  const int last = lastStatus_;
  lastStatus_ = static_cast<int>(status);
  // A run has ended when its results show: a result page, or the flag that one is coming (the
  // leaderboard page takes the flag as it opens, in the same frame).
  const bool showScore = Modules::showScorePlay || Shown(Modules::containHighScore) ||
                         Shown(Modules::containOpenBox) || Shown(Modules::containAchievement);
  const bool ended = showScore && !lastShowScore_;
  lastShowScore_ = showScore;
  HeroController* hero = HeroController::Main();

  if (!inRun_) {
    if (status != StatusGame::play) return;
    inRun_ = true;
    crashed_ = false;
    boardTaken_ = false;
    current_ = {};
    playSeconds_ = 0;
    steadyFrom_ = 3.0;
  }
  if (status == StatusGame::play || status == StatusGame::flyScene ||
      status == StatusGame::bonusEffect)
    playSeconds_ += world_.time().deltaTime();
  if (status == StatusGame::over && last != static_cast<int>(StatusGame::over)) {
    crashed_ = true;
    current_.ending = hero ? Ending(*hero) : "crashed";
    current_.seconds = playSeconds_;
  }
  if (status == StatusGame::play && last == static_cast<int>(StatusGame::over)) {
    current_.revives += 1;
    steadyFrom_ = playSeconds_ + 3.0;
  }
  if (ended) EndRun();
}

void AutoPlayer::EndRun() {
  current_.score = Modules::scorePlayer;
  current_.coins = Modules::coinPlayer;
  if (!crashed_) {
    current_.ending = "left the track";
    current_.seconds = playSeconds_;
  }
  runs_.push_back(current_);
  inRun_ = false;
}

bool AutoPlayer::Steady() const {
  return inRun_ && Modules::statusGame == StatusGame::play && playSeconds_ >= steadyFrom_;
}

}  // namespace app
