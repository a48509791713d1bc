#include "ItemInformation.h"

#include "HighItemsController.h"
#include "floor/MissionRecords.h"
#include "floor/Modules.h"
#include "floor/RunRules.h"
#include "track/StartTrackObject.h"

namespace {
void SetChildrenActive(engine::GameObject& o, bool active) {
  for (size_t i = 0; i < o.childCount(); ++i) o.GetChild(i)->SetActive(active);
}
}  // namespace

bool ItemInformation::AllowedNow() const {
  // The way into the bonus road lies under a sinking platform, which stands (and gives way)
  // whatever the state and flights: without its way in, the platform would drop the hero off
  // the track.
  if (typeItem == TypeItems::roadBonus) return Modules::gameGuide != "YES";
  if (!TrackContentAllowed(transform().position().z > Modules::rangeTakeOff)) return false;
  if (FliesHigh() && !heightItem) return false;
  if (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) return false;
  if (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty()) return false;
  return true;
}

void ItemInformation::CallStart() {
  if (!AllowedNow()) {
    gameObject().SetActive(false);
    return;
  }
  if (world().random().Range(0, 100) >= percentShow) {
    if (objectOther) StartTrackObject(*objectOther);
    gameObject().SetActive(false);
    return;
  }
  if (typeItem == TypeItems::coin || heightItem) {
    SetChildrenActive(gameObject(), false);
    checkShowItems = true;
  } else if (typeItem == TypeItems::challenge || typeItem == TypeItems::missions) {
    if (!MakeToken()) {
      gameObject().SetActive(false);
      return;
    }
  }
  startNow = true;
}

bool ItemInformation::MakeToken() {
  engine::GameObject* model = nullptr;
  if (typeItem == TypeItems::challenge) {
    // The next letter the word still needs.
    const size_t collected = Modules::listTextColect.size();
    if (collected >= Modules::listTextRequire.size() || !Modules::listChallenge) return false;
    valueText = Modules::listTextRequire[collected];
    indexText = static_cast<int>(collected);
    for (const ListChallengeClass& letter : *Modules::listChallenge)
      if (letter.value == valueText) {
        model = letter.model.get();
        break;
      }
  } else {
    const int kind = Modules::indexItemMissions;
    if (!Modules::listMissions || kind < 0 ||
        kind >= static_cast<int>(Modules::listMissions->size()))
      return false;
    model = (*Modules::listMissions)[static_cast<size_t>(kind)].model.get();
  }
  if (!model) return false;
  if (meshShow) world().Destroy(meshShow.get());
  engine::GameObject* copy = world().Instantiate(*model, &gameObject());
  copy->transform().SetLocalPosition({0, 0, 0});
  meshShow = copy;
  return true;
}

void ItemInformation::ResetItem() {
  startNow = false;
  if (meshShow) meshShow->transform().SetRotation(engine::Quaternion::Identity());
}

void ItemInformation::FixedUpdate() {
  if (!startNow) return;
  if (engine::GameObject* mesh = meshShow.get(); mesh && mesh->activeInHierarchy())
    mesh->transform().Rotate({0, speedRotate * world().time().fixedDeltaTime(), 0});
  // Nothing moves the item between this read and the one of UpdateShowItems.
  RidingZ::Span z;
  const bool known = Modules::statusGame == StatusGame::play;
  if (known) {
    const float hide = -Modules::rangeHireBack;
    z = riding_.Near(transform());
    if (z.Straddles(hide)) z = riding_.Exact(transform());
    if (z.high <= hide) {
      gameObject().SetActive(false);
      return;
    }
  }
  if ((typeItem == TypeItems::coin || heightItem) && checkShowItems &&
      !(known && z.low > Modules::rangeShowCoin))  // surely not in view yet: nothing to do there
    UpdateShowItems(known ? &z : nullptr);
}

void ItemInformation::UpdateShowItems(const RidingZ::Span* knownZ) {
  // The magnet pulls only coins already in view, so a coin being pulled never waits here.
  const bool jumper = Modules::useJumper;
  if (heightItem ? !(jumper || FliesHigh()) : FliesHigh()) return;
  RidingZ::Span z = knownZ ? *knownZ : riding_.Near(transform());
  if (z.Straddles(Modules::rangeShowCoin)) z = riding_.Exact(transform());
  if (z.low > Modules::rangeShowCoin) return;  // not in view yet: the hero's z is not needed
  // The hero stays at z = 0; his own z is used when he is there to ask.
  const float heroZ =
      Modules::mainCharacter ? Modules::mainCharacter->transform().position().z : 0.0f;
  if (z.Straddles(heroZ)) z = riding_.Exact(transform());
  if (z.high <= heroZ) return;
  if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play && Modules::poolOthers)
    if (auto* high = Modules::poolOthers->GetComponent<HighItemsController>())
      high->PlayEffectCoin(&gameObject());
  SetChildrenActive(gameObject(), true);
  checkShowItems = false;
}
