/*
 * Builds the pause box and the countdown box on the run's canvas and connects them. The countdown
 * is made first, because the pause box keeps a pointer to it, together with a template for the
 * animated number. Both boxes are handed back to the caller in PauseBoxes.
 */
#include "PauseBoxes.h"

#include "BoxBuild.h"
#include "Controllers.h"
#include "Palette.h"
#include "UiBuild.h"
#include "floor/AllLanguages.h"
#include "floor/ButtonStatus.h"
#include "floor/CloseOnBack.h"
#include "floor/UpdateCountTime.h"
#include "pages/MessagePauseGame.h"
#include "pages/MessageTimeCount.h"

namespace content {

using engine::GameObject;
using ui::Place;

namespace {

// The text, the component that holds it and the animator sit on one object, so a copy of the
// template brings all it needs.
GameObject* CountTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("EffectCountTime");
  engine::ui::Text* number = engine::ui::AddWidget<engine::ui::Text>(*t);
  number->rectTransform().SetSizeDelta({160, 140});
  number->SetFontSize(110);
  number->SetColor(palette::kGold);
  number->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
  auto* count = t->AddComponent<UpdateCountTime>();
  count->myText = number;
  // Unscaled time keeps the number moving even while the game's time scale is zero.
  AddAnimator(*t, "CountNumber")->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  return t;
}

}  // namespace

PauseBoxes BuildPauseBoxes(GameObject& canvas) {
  PauseBoxes out;
  // The box has no size of its own, so the label is placed around its centre, 70 above it.
  GameObject* count = ClosedBox(canvas, "MesCountTime", {{0, 0}, true});
  auto* timeCount = count->AddComponent<MessageTimeCount>();
  timeCount->textStartIn =
      ui::Label(count, "TextStartIn", Place::At({0.5f, 0.5f}, {360, 50}, {0, 70}),
                ui::Tr(AllLanguages::playStartIn), 34, palette::kText);
  out.countTime = count;

  GameObject* panel = nullptr;
  GameObject* pause = ClosedBox(canvas, "MesPauseGame", {{380, 360}, true}, &panel);
  auto* box = pause->AddComponent<MessagePauseGame>();
  auto* back = pause->AddComponent<CloseOnBack>();  // resumes, as the resume button does
  back->target = box;
  back->method = "ButtonCloseClick";
  // Resuming leads to the countdown box, so it must exist by now.
  box->countTimeResume = count;
  box->effectCount = CountTemplate(canvas.world());
  ui::TextButton(panel, "ButtonResume", Place::At({0.5f, 1}, {200, 90}, {0, -75}), palette::kGreen,
                 "II", 40, box, "ButtonCloseClick");
  box->textGoHome = ui::ButtonLabel(
      ui::TextButton(panel, "ButtonHome", Place::At({0.5f, 0.5f}, {260, 60}, {0, -20}),
                     palette::kBlue, ui::Tr(AllLanguages::playGoHome), 26, box, "ButtonHomeClick"));
  // Sharing needs a recorded video; until the recorder exists the button only shows its state.
  engine::ui::Button* share =
      ui::TextButton(panel, "ButShareVideo", Place::At({0.5f, 0}, {260, 56}, {0, 50}),
                     palette::kRed, ui::Tr(AllLanguages::menuUpVideo), 22, nullptr, "");
  // The button has no target to call, so its status component is what it has to work with.
  ui::AddButtonStatus(share);
  box->butShareVideo = &share->gameObject();
  box->textButUpVideo = ui::ButtonLabel(share);
  out.pause = pause;
  return out;
}

}  // namespace content
