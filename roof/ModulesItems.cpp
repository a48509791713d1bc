// The power-up operations of the game state: durations by upgrade level, the timer panels, the
// models attached to the character, and the hoverbike rule with its lock on the head-start
// button.
#include "ButtonItemBuy.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/SceneAnimation.h"
#include "hero/ItemAddHero.h"
#include "hero/PanelShowUseItem.h"
#include "roof/GameRoof.h"

using engine::GameObject;
using engine::Vector3;

// Shows the timer of a power-up. One that already has a panel gets its time restarted there;
// otherwise a new panel is made in the lowest free slot.
void GameRoof::SetPanelShowItem(TypeItems codeItem, const engine::Sprite& icon) {
  GameObject* container = containMesItems.get();
  if (!container) return;
  const auto panels = PanelShowUseItem::Panels();
  for (PanelShowUseItem* panel : panels) {
    if (panel->codeItemNow != codeItem) continue;
    if (auto* animator = panel->gameObject().GetComponent<engine::Animator>()) {
      // Both triggers are cleared first, so a close still pending from the timer running out
      // cannot shut the panel that is being reopened.
      animator->ResetTrigger("TriOpen");
      animator->ResetTrigger("TriClose");
      animator->SetTrigger("TriOpen");
    }
    panel->ResetTime(GetTimeItemUse(codeItem));
    return;
  }

  // With head starts or score boosters in stock their buttons take one side: the right column
  // only.
  const bool rightOnly = totalHeadStart != 0 || totalScoreBooster != 0;
  auto used = [&](int slot) {
    for (PanelShowUseItem* p : panels)
      if (p->numberSlot == slot) return true;
    return false;
  };
  // Even slots are the left column, odd ones the right, and slot / 2 is the row. With slots 0 and
  // 1 taken the next panel gets slot 2, the left column's second row. When just the right column
  // is free the search goes 1, 3, 5, so with 1 taken it gets slot 3, the right column's second
  // row.
  int slot = rightOnly ? 1 : 0;
  while (used(slot)) slot += rightOnly ? 2 : 1;

  const bool left = slot % 2 == 0;
  GameObject* templ = left ? panelShowEatItemsLeft.get() : panelShowEatItemsRight.get();
  if (!templ) return;
  engine::World& w = *engine::World::Current();
  const Vector3 at{left ? -490.0f : 250.0f,
                   static_cast<float>(slot / 2) * PanelShowUseItem::kRowHeight, 0};
  GameObject* copy = w.Instantiate(*templ, at, engine::Quaternion::Identity());
  copy->SetParent(container, false);
  auto* panel = copy->AddComponent<PanelShowUseItem>();
  // numberSlot and codeItemNow are what later calls search by, to see which slots are taken and
  // which power-up already has a panel.
  panel->numberSlot = slot;
  panel->codeItemNow = codeItem;
  panel->timeUseItem = GetTimeItemUse(codeItem);

  if (GameObject* o = copy->Find("Icon"))
    if (auto* image = o->GetComponent<engine::ui::Image>()) image->SetSprite(icon);
  if (GameObject* o = copy->Find("RunTime"))
    if (auto* image = o->GetComponent<engine::ui::Image>()) image->SetFillAmount(1);
  if (GameObject* o = copy->Find("Number"))
    if (auto* label = o->GetComponent<engine::ui::Text>())
      label->SetText(codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : "");
  FireTrigger(*copy, "TriOpen");
}

// Hangs a copy of an item on the character. The item's own records say, for a given body code,
// which bone it goes on and with what offset, angle and scale. The result is null when the record
// or the bone is missing, so callers must check it. The copy is named nameItem, and that name is
// how RemoveModelUseItem and HideModelUseItem find it again.
GameObject* GameRoof::SetModelUseItem(GameObject* tran, const std::string& codeBody,
                                      GameObject* itemAdd, const std::string& nameItem,
                                      bool autoScale) {
  if (!tran || !itemAdd) return nullptr;
  auto* records = itemAdd->GetComponent<ItemAddHero>();
  if (!records) return nullptr;
  const SetupItemBody* setup = nullptr;
  for (const SetupItemBody& s : records->setupItem)
    if (s.codeBody == codeBody) {
      setup = &s;
      break;
    }
  if (!setup) return nullptr;
  GameObject* bone = GetChildGameObject(tran, setup->nameBoneAdd);
  if (!bone) return nullptr;
  engine::World& w = *engine::World::Current();
  GameObject* copy =
      w.Instantiate(*itemAdd, bone->transform().position(), engine::Quaternion::Identity());
  copy->SetName(nameItem);
  copy->SetParent(bone, true);
  // Set after the parenting, because the recorded offset and angle are relative to the bone.
  copy->transform().SetLocalPosition(setup->localPoint);
  copy->transform().SetLocalEulerAngles(setup->localAngle);
  if (autoScale)
    copy->transform().SetLocalScale(
        Vector3::Scale(copy->transform().localScale(), setup->localScale));
  return copy;
}

void GameRoof::RemoveModelUseItem(GameObject* tran, const std::string& nameItem) {
  if (GameObject* model = GetChildGameObject(tran, nameItem))
    engine::World::Current()->Destroy(model);
}

// Unlike RemoveModelUseItem this keeps the model and returns it, so the caller can switch it on
// again; null when there is none.
GameObject* GameRoof::HideModelUseItem(GameObject* tran, const std::string& nameItem) {
  GameObject* model = GetChildGameObject(tran, nameItem);
  if (model) model->SetActive(false);
  return model;
}

void GameRoof::SetAllowHoverbike(bool valueSet) {
  if (valueSet == allowUseHoverbike) return;
  // The rule is stored before the buttons are looked for, so it holds even when no button
  // container exists.
  allowUseHoverbike = valueSet;
  GameObject* container = containButtonBuy.get();
  if (!container) return;
  for (size_t i = 0; i < container->childCount(); ++i) {
    GameObject* button = container->GetChild(i);
    auto* item = button->GetComponent<ButtonItemBuy>();
    if (!item || item->codeItem != "headStart") continue;
    ShowHoverbikeLock(*button, !valueSet);
  }
}

// The lock object itself stays active; its image and its children are what get switched.
void ShowHoverbikeLock(GameObject& button, bool locked) {
  GameObject* lock = button.Find("IconLock");
  if (!lock) return;
  if (auto* image = lock->GetComponent<engine::ui::Image>()) image->SetEnabled(locked);
  for (size_t c = 0; c < lock->childCount(); ++c) lock->GetChild(c)->SetActive(locked);
}
