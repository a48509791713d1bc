/*
 * Carries one coin to its target and puts it back. Start detaches the coin, FixedUpdate moves it a
 * fixed distance per physics step until it is within radiusEnd, and DestroyMe undoes what Start
 * did on every way out, whether or not the coin was counted.
 */
#include "MoveToMagnet.h"

#include "HighItemsController.h"
#include "ItemInformation.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"

void MoveToMagnet::SetColliderEnabled(bool enabled) {
  if (auto* c = gameObject().GetComponent<engine::Collider>()) c->SetEnabled(enabled);
}

void MoveToMagnet::Start() {
  oldParent = gameObject().parent();
  started_ = true;
  gameObject().SetParent(nullptr, true);
  SetColliderEnabled(false);
}

void MoveToMagnet::FixedUpdate() {
  if (done_) return;
  // A lost target or a finished run ends the pull without adding a coin.
  if (!myMagnet || Modules::statusGame == StatusGame::over) {
    DestroyMe();
    return;
  }
  const engine::Vector3 target = myMagnet->transform().position();
  if (engine::Vector3::Distance(transform().position(), target) > radiusEnd) {
    transform().LookAt(target);
    // LookAt has just turned the coin's own z axis to the target, so a move along local z brings
    // it closer.
    transform().Translate({0, 0, speedMove});
    return;
  }
  if (Modules::poolOthers)
    if (auto* effects = Modules::poolOthers->GetComponent<HighItemsController>())
      effects->PlayEffectEatCoins(transform().position());
  Modules::coinPlayer += 1;
  if (Modules::textCoinPlay) Modules::textCoinPlay->SetText(std::to_string(Modules::coinPlayer));
  DestroyMe();
}

void MoveToMagnet::DestroyMe() {
  if (done_) return;
  done_ = true;
  // Before Start has run, oldParent is still empty, and reparenting would take the coin out of its
  // block.
  if (started_) gameObject().SetParent(oldParent.get(), true);
  SetColliderEnabled(true);
  if (auto* item = gameObject().GetComponent<ItemInformation>()) item->ResetItem();
  world().Destroy(this);
  gameObject().SetActive(false);
}
