/*
 * Keeps one power-up's time and the place of its bar on screen. Start and ResetTime set the length
 * in physics steps, FixedUpdate counts it and moves the bar, and a full count leads through
 * SetClosePanel to a delayed DestroyPanel, which ends the power-up and closes the gap in the
 * column. Until that delay is over ResetTime can still call the close off; destroyed_ marks the
 * point after which it cannot.
 */
#include "PanelShowUseItem.h"
#include "floor/RunRules.h"

#include "HeroController.h"
#include "engine/ui/Image.h"
#include "floor/SceneAnimation.h"

using engine::GameObject;

engine::BlockVector<PanelShowUseItem*> PanelShowUseItem::Panels() {
  engine::BlockVector<PanelShowUseItem*> out;
  // Answering false for each panel keeps FindPanel going to the end, so the whole container is
  // collected.
  FindPanel([&out](PanelShowUseItem& panel) {
    out.push_back(&panel);
    return false;
  });
  return out;
}

void PanelShowUseItem::Start() {
  PushDown();
  ResetTime(timeUseItem);
  if (GameObject* bar = gameObject().Find("RunTime"))
    imgProgressBar = bar->GetComponent<engine::ui::Image>();
}

void PanelShowUseItem::ResetTime(FloatPair newTime) {
  if (closing_ && !destroyed_) {
    // Taken again while its bar closes: the power-up goes on, so the close is called off.
    CancelInvoke("DestroyPanel");
    closing_ = false;
  }
  timeUseItem = newTime;
  const float drawn = world().random().Range(newTime.first, newTime.second);
  // The drawn time is rounded to whole seconds first: 9.6 becomes 10 seconds' worth of steps.
  totalTime = Modules::SecondsToTimePerFrame(engine::Mathf::RoundToInt(drawn));
  runTimeCool = 0;
}

void PanelShowUseItem::FixedUpdate() {
  if (destroyed_) return;
  if (Modules::statusGame == StatusGame::over) {
    // The crash ends the run's state; the power-up itself is left to the revive or the reset.
    destroyed_ = true;
    world().Destroy(&gameObject());
    return;
  }
  if (dropping_) {
    engine::Vector3 p = transform().localPosition();
    // Integer division gives the row: slots 4 and 5 are both in row 2, at y 120.
    const float floor = static_cast<float>(numberSlot / 2) * kRowHeight;
    // The clamp stops the drop exactly on the row, however large the last step is.
    p.y = std::max(floor, p.y - kDropSpeed * world().time().fixedDeltaTime());
    if (p.y <= floor) dropping_ = false;
    transform().SetLocalPosition(p);
  }
  if (runTimeCool >= totalTime) {
    if (imgProgressBar) imgProgressBar->SetFillAmount(0);
    // The count stays full while the bar closes, so without this test each step would fire the
    // trigger and schedule the end again.
    if (!closing_) SetClosePanel();
    return;
  }
  const bool flightPanel = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
  // Other power-ups hold their time through flights, detours and pauses.
  if (flightPanel || (Modules::statusGame == StatusGame::play && !InFlight())) runTimeCool += 1;
  if (imgProgressBar && totalTime > 0)
    imgProgressBar->SetFillAmount(static_cast<float>(totalTime - runTimeCool) /
                                  static_cast<float>(totalTime));
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
  handleContent = handleContentInput;
  // A full count makes the next FixedUpdate take the normal closing path.
  runTimeCool = totalTime;
}

void PanelShowUseItem::SetClosePanel() {
  closing_ = true;
  FireTrigger(gameObject(), "TriClose");
  // The object stays alive for 0.3 s after the trigger; the method is called by its registered
  // name, which must match the one CancelInvoke uses.
  Invoke("DestroyPanel", 0.3f);
}

void PanelShowUseItem::PushDown() {
  dropping_ = true;
}

void PanelShowUseItem::DestroyPanel() {
  if (destroyed_) return;
  // Set before the hero is called, so a further call to DestroyPanel returns at once.
  destroyed_ = true;
  if (handleContent)
    if (HeroController* hero = HeroController::Main()) switch (codeItemNow) {
        case TypeItems::sneaker:
          hero->RemovePowerItem();
          break;
        case TypeItems::magnet:
          hero->RemoveMagnetItem(true);
          break;
        case TypeItems::xpoint:
          hero->RemoveXPointItem();
          break;
        case TypeItems::hoverboard:
          hero->RemoveSkisItem(true);
          break;
        default:
          break;  // the flights end when the hero finds their panel gone
      }
  for (PanelShowUseItem* other : Panels()) {
    if (other == this || other->destroyed_) continue;
    // When slot 1 goes, slot 3 becomes 1 and slot 5 becomes 3, while slots 2 and 4 in the other
    // column stay.
    if (other->numberSlot % 2 == numberSlot % 2 && other->numberSlot > numberSlot) {
      other->numberSlot -= 2;
      other->PushDown();
    }
  }
  world().Destroy(&gameObject());
}
