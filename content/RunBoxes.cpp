/*
 * Builds three message boxes on one canvas. For each, ClosedBox makes the box and hands back its
 * inner panel, a controller component goes on the box, and the labels and buttons go on the panel.
 * Buttons and the back key reach the controller through method names given as strings, so renaming
 * such a method still compiles but breaks the link.
 */
#include "RunBoxes.h"

#include "BoxBuild.h"
#include "Icons.h"
#include "Palette.h"
#include "UiBuild.h"
#include "floor/AllLanguages.h"
#include "floor/ButtonStatus.h"
#include "floor/CloseOnBack.h"
#include "hero/MessageSaveMe.h"
#include "pages/MessageBonusFirst.h"
#include "pages/MessageBuyKeys.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using ui::Place;

namespace {

GameObject* BuildSaveMe(GameObject& canvas) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "MesSaveMe", {{380, 360}}, &panel);
  auto* saveMe = box->AddComponent<MessageSaveMe>();
  // A tap beside the panel declines the offer; the panel itself catches taps on it.
  auto* outside = box->Find("Shade")->AddComponent<engine::ui::Button>();
  // The box must contain a child named "Shade", because the result of Find is used unchecked.
  outside->onClick.Add(*saveMe, "PanelOutsideClick");

  saveMe->textSaveMe = ui::Label(panel, "TextSaveMe", Place::At({0.5f, 1}, {340, 60}, {0, -45}),
                                 ui::Tr(AllLanguages::playSaveMe), 36, palette::kGold);
  engine::ui::Image* ring = ui::Image(
      panel, "IconCooldown", Place::At({0.5f, 0.5f}, {150, 150}, {0, 10}), palette::kGreen);
  // Filled with Radial360 makes the ring a sector whose angle follows its fill amount, so it can
  // run down like a clock.
  ring->SetType(engine::ui::ImageType::Filled);
  ring->SetFillMethod(engine::ui::FillMethod::Radial360);
  saveMe->iconCooldown = ring;
  // Built after the ring and on the same centre, so it is drawn over it: 120 units inside 150
  // leave a rim of 15 visible all round.
  engine::ui::Button* revive =
      ui::TextButton(panel, "ButtonSaveMe", Place::At({0.5f, 0.5f}, {120, 120}, {0, 10}),
                     palette::kBlue, "", 40, saveMe, "ButtonSaveMeClick");
  // The price in keys: the key symbol and the number beside it.
  ui::Image(&revive->gameObject(), "IconKey", Place::At({0.5f, 0.5f}, {52, 52}, {-22, 0}),
            engine::Color::White())
      ->SetSprite(icons::Get(icons::Icon::key));
  saveMe->textKey = ui::ButtonLabel(revive);
  // The key symbol is 52 wide and centred at -22, so it covers -48 to 4; moving the number to 26
  // sets it to the right of that.
  saveMe->textKey->rectTransform().SetAnchoredPosition({26, 0});
  // The keys the player holds, behind the key symbol.
  ui::Image(panel, "IconTotalKey", Place::At({0.5f, 0}, {30, 30}, {-20, 95}),
            engine::Color::White())
      ->SetSprite(icons::Get(icons::Icon::key));
  // Left aligned, so the number starts beside the key symbol however many digits it has.
  saveMe->totalTextKey = ui::Label(panel, "TotalTextKey", Place::At({0.5f, 0}, {60, 36}, {22, 95}),
                                   "", 22, palette::kText, engine::ui::TextAnchor::MiddleLeft);
  engine::ui::Button* share =
      ui::TextButton(panel, "ButShareVideo", Place::At({0.5f, 0}, {240, 56}, {0, 40}),
                     palette::kRed, ui::Tr(AllLanguages::menuUpVideo), 22, nullptr, "");
  // Its click is the main page's (BuildBoxes); the box only sets its state.
  ui::AddButtonStatus(share);
  saveMe->butShareVideo = &share->gameObject();
  // Relies on the button's label child being named "Text".
  saveMe->textButUpVideo = share->gameObject().Find("Text")->GetComponent<engine::ui::Text>();
  return box;
}

GameObject* BuildBuyKeys(GameObject& canvas) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "MesNotEnoughKey", {{380, 260}}, &panel);
  auto* buyKeys = box->AddComponent<MessageBuyKeys>();
  // The back key is given the same method as the cancel button, so both ways out run the same
  // code.
  auto* back = box->AddComponent<CloseOnBack>();
  back->target = buyKeys;
  back->method = "ButtonCancel";
  ui::Label(panel, "TextKeyNeed", Place::At({0.5f, 1}, {340, 60}, {0, -50}),
            ui::Tr(AllLanguages::playKeyNeed), 30, palette::kGold);
  ui::Image(panel, "IconKey", Place::At({0.5f, 0.5f}, {64, 64}, {0, 10}), engine::Color::White())
      ->SetSprite(icons::Get(icons::Icon::key));
  ui::TextButton(panel, "ButtonApply", Place::At({0.27f, 0}, {150, 60}, {0, 50}), palette::kGreen,
                 ui::Tr(AllLanguages::menuApply), 24, buyKeys, "ButtonApply");
  ui::TextButton(panel, "ButtonCancel", Place::At({0.73f, 0}, {150, 60}, {0, 50}), palette::kRed,
                 ui::Tr(AllLanguages::menuCancel), 24, buyKeys, "ButtonCancel");
  return box;
}

GameObject* BuildBonusFirst(GameObject& canvas) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "BonusFirstBox", {{400, 320}}, &panel);
  auto* bonus = box->AddComponent<MessageBonusFirst>();
  auto* back = box->AddComponent<CloseOnBack>();
  back->target = bonus;
  back->method = "ButtonCloseBox";
  ui::Label(panel, "TextTitle", Place::At({0.5f, 1}, {340, 60}, {0, -45}),
            ui::Tr(AllLanguages::playBonusTitle), 36, palette::kGold);
  engine::ui::Text* content = ui::Label(panel, "TextContent", Place::At({0.5f, 0.5f}, {340, 130}),
                                        ui::Tr(AllLanguages::playBonusContent), 22);
  // The long text uses FontB in place of the font the label was built with.
  content->SetFont(AllLanguages::FontB());
  ui::TextButton(panel, "ButtonClose", Place::At({0.5f, 0}, {180, 60}, {0, 50}), palette::kGreen,
                 ui::Tr(AllLanguages::playBonusButton), 26, bonus, "ButtonCloseBox");
  return box;
}

}  // namespace

RunBoxes BuildRunBoxes(GameObject& canvas) {
  // Braces evaluate from left to right, so the boxes join the canvas in this order and a later one
  // is drawn in front of an earlier one.
  return {BuildSaveMe(canvas), BuildBuyKeys(canvas), BuildBonusFirst(canvas)};
}

}  // namespace content
