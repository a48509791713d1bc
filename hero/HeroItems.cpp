// The hero's side of pickups and power-ups: what each item kind does when touched or spent, the
// hoverboard's boarding, the flights' set-up, the ends of the timed power-ups and the models the
// hero carries for them.
#include "CameraController.h"
#include "HeroController.h"
#include "HighItemsController.h"
#include "PanelShowUseItem.h"
#include "ParticleEffect.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Text.h"
#include "floor/Counts.h"
#include "floor/Modules.h"
#include "floor/SkisController.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Icons of the timer panels, in Modules::listIconItem.
enum IconItem {
  iconSkis = 0,
  iconPower = 1,
  iconMagnet = 2,
  iconRocket = 3,
  iconXPoint = 4,
  iconCable = 5
};

// A missing icon list or an index outside it gives an empty sprite, so a panel can be set up
// before its icon is available without reading past the list.
engine::Sprite Icon(int index) {
  const std::vector<engine::Sprite>* icons = Modules::listIconItem;
  if (!icons || index < 0 || index >= static_cast<int>(icons->size())) return {};
  return (*icons)[static_cast<size_t>(index)];
}

void Panel(TypeItems kind, int icon) {
  Modules::SetPanelShowItem(kind, Icon(icon));
}

void ShowXPoint() {
  if (Modules::textXPointPlay)
    Modules::textXPointPlay->SetText("x" + std::to_string(Modules::xPointPlayer));
}

// `flag` is a reference to the caller's Modules flag, so it is lowered for everyone at once.
// Nothing here plays a clip or changes the speed; callers use it when the next flight sets both
// itself.
void Clear(GameObject& hero, bool& flag, const char* model) {
  flag = false;
  Modules::RemoveModelUseItem(&hero, model);
}

void Show(const ObjectRef& o, bool shown) {
  if (o) o->SetActive(shown);
}

// The selected hoverboard's template: the hero's own, or the one of the selected code.
GameObject* SkisTemplate(const HeroController& hero) {
  // The hero's own board wins over the selected code. Otherwise the first listed board whose
  // `idSkis` equals `codeSkisUse` is taken; empty entries are skipped, and null comes back when
  // there is no list or no match.
  if (GameObject* own = hero.mySkis.get()) return own;
  if (!Modules::listSkisUse) return nullptr;
  for (const ObjectRef& board : *Modules::listSkisUse) {
    auto* skis = board ? board->GetComponent<SkisController>() : nullptr;
    if (skis && skis->idSkis == Modules::codeSkisUse) return board.get();
  }
  return nullptr;
}
}  // namespace

// ---- applying an item ----

void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
  GameObject& hero = gameObject();
  auto attach = [&](const ObjectRef& templ, const char* name) {
    Modules::SetModelUseItem(&hero, codeBody, templ.get(), name, true);
  };
  // Coins and keys have their own counters, and a spent stocked item was not picked up on the
  // track, so neither raises the pickup count.
  if (!useBuy && codeItem != TypeItems::coin && codeItem != TypeItems::key)
    AddTo(Modules::pickupPlayer, 1);
  switch (codeItem) {
    case TypeItems::coin:
      AddTo(Modules::coinPlayer, 1);
      if (Modules::textCoinPlay)
        Modules::textCoinPlay->SetText(std::to_string(Modules::coinPlayer));
      break;
    case TypeItems::key:
      AddTo(Modules::totalKey, 1);
      AddTo(Modules::keyPlayer, 1);
      break;
    case TypeItems::sneaker:
      // The shoes are attached only when the power-up was off. A second pair taken while it runs
      // just sets the panel again, without a second set of models.
      if (!Modules::usePower) {
        attach(Modules::itemShoeLeft, "ShoeLeft");
        attach(Modules::itemShoeRight, "ShoeRight");
      }
      Modules::usePower = true;
      Panel(TypeItems::sneaker, iconPower);
      break;
    case TypeItems::magnet:
      if (!Modules::useMagnet) attach(Modules::itemMagnet, "Magnet");
      Modules::useMagnet = true;
      Panel(TypeItems::magnet, iconMagnet);
      SetAniAddMagnet();
      break;
    case TypeItems::jetpack:
      // The flag is tested before it is raised below, so a jetpack taken during a jetpack flight
      // does not attach a second model.
      if (!Modules::useRocket) attach(Modules::itemRocket, "Rocket");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useRocket = true;
      Panel(TypeItems::jetpack, iconRocket);
      CreateEffectItemFly(1.0f);
      // A jetpack ends a hoverbike ride or a trampoline jump; the board waits, hidden.
      RemoveProgress(TypeItems::hoverbike);
      skisHide = Modules::HideModelUseItem(&hero, "Skis");
      // The bike's flag and model go now instead of waiting for its bar to end. By the time
      // SetAniAddRocket and JumpHero run, the rocket is the only one of the three flight flags
      // still up.
      if (Modules::useCable) Clear(hero, Modules::useCable, "Cable");
      Modules::useJumper = false;
      SetAniAddRocket();
      JumpHero();
      break;
    case TypeItems::trampoline:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      // No timer panel is opened for the trampoline, unlike the jetpack and the hoverbike, so
      // FlightPanelShowing does not report this flight.
      Modules::useJumper = true;
      CreateEffectItemFly(0.75f);
      // Ending a flight here also ends its speed: the trampoline jumps at the normal speed.
      RemoveProgress(TypeItems::jetpack);
      RemoveProgress(TypeItems::hoverbike);
      skisHide = Modules::HideModelUseItem(&hero, "Skis");
      if (Modules::useCable) RemoveCableItem(false);
      if (Modules::useRocket) RemoveRocketItem(false);
      SetAniAddJumper();
      JumpHero();
      break;
    case TypeItems::xpoint:
      // Only the first multiplier doubles. Doubling again would overwrite the remembered step:
      // from x3 to x6 to x12 the step would be 6, and the end would leave x6 instead of x3.
      if (!Modules::useXPoint) {
        // The multiplier doubles; its end takes exactly this step away again.
        Modules::numberXpoint = Modules::xPointPlayer;
        // At x3 the step is 3 and the multiplier becomes x6; the end subtracts 3 and gives x3
        // again. A score booster spent in between survives: 6 + 1 - 3 leaves x4.
        Modules::xPointPlayer += Modules::numberXpoint;
        Modules::ShowPanelEffectAddPoint(Modules::numberXpoint, {0, 0, 0},
                                         Modules::containEffectAddPoint.get(), 0.3f);
        // The value changes at once but its text waits 0.3 s, the same time that is passed to the
        // effect. UpdateXPoint prints whatever the multiplier is by then.
        Invoke("UpdateXPoint", 0.3f);
      }
      Modules::useXPoint = true;
      Panel(TypeItems::xpoint, iconXPoint);
      break;
    case TypeItems::hoverboard:
      // With the stock already at its maximum the board adds nothing, though it has still been
      // counted as a pickup.
      Modules::totalSkis = std::min(Modules::totalSkis + 1, Modules::maxHoverboard);
      break;
    case TypeItems::scoreBooster:
      // A spent booster raises the multiplier by one, and no code here takes it away again; one
      // found on the track only goes into the stock. Taking the spent one out of the stock is not
      // done here.
      if (useBuy) {
        Modules::xPointPlayer += 1;
        Modules::ShowPanelEffectAddPoint(1, {0, 0, 0}, Modules::containEffectAddPoint.get(), 0.3f);
        Invoke("UpdateXPoint", 0.3f);
      } else {
        Modules::totalScoreBooster =
            std::min(Modules::totalScoreBooster + 1, Modules::maxScorebooster);
      }
      break;
    case TypeItems::headStart:
      Modules::totalHeadStart = std::min(Modules::totalHeadStart + 1, Modules::maxHeadstart);
      break;
    case TypeItems::mysteryBox:
      AddTo(Modules::totalMysteryBox, 1);
      break;
    case TypeItems::hoverbike:
      if (!Modules::useCable) attach(Modules::itemCable, "Cable");
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useCable = true;
      Panel(TypeItems::hoverbike, iconCable);
      CreateEffectItemFly(1.0f);
      RemoveProgress(TypeItems::jetpack);
      skisHide = Modules::HideModelUseItem(&hero, "Skis");
      if (Modules::useRocket) Clear(hero, Modules::useRocket, "Rocket");
      Modules::useJumper = false;
      SetAniAddCable();
      JumpHero();
      break;
    case TypeItems::balloon:
      SetLaneFollowItem(pointXItems);
      RemoveEffectItemFly();
      // A lane change, bounce-back or jump still under way is dropped: the request flags go down
      // and the done flags go up together, so no half-finished move is left beside the balloon
      // flight.
      mesStartMove = mesStartBack = mesStartJump = false;
      doneMoveLeftRight = doneBackHero = doneJumpHero = true;
      Modules::distanceEnemy = 2;
      // Leaving `play` also makes UseSkis refuse, so no board can be called during the balloon
      // ride.
      Modules::statusGame = StatusGame::flyScene;
      RemoveProgress(TypeItems::jetpack);
      RemoveProgress(TypeItems::hoverbike);
      skisHide = Modules::HideModelUseItem(&hero, "Skis");
      if (Modules::useCable) Clear(hero, Modules::useCable, "Cable");
      if (Modules::useRocket) Clear(hero, Modules::useRocket, "Rocket");
      Modules::useJumper = false;
      SetAniAddBalloon();
      if (CameraController* cam = Camera()) cam->UpdateDeltaPoint({0, 3, 0});
      if (Modules::poolOthers)
        if (auto* trail = Modules::poolOthers->GetComponent<HighItemsController>())
          trail->ResetAllItems();
      break;
    case TypeItems::missions:
      PickMissionItem();
      break;
    case TypeItems::challenge:
      PickChallengeLetter();
      break;
    case TypeItems::roadBonus:
      SetLaneFollowItem(pointXItems);
      Modules::distanceEnemy = 2;
      Modules::useBonus = true;
      Modules::SetAllowHoverbike(false);
      Modules::statusGame = StatusGame::bonusEffect;
      Modules::runAffterDownBonus = false;
      ClearForBonusRoad();
      SetAniAddBonus();
      JumpHero();
      break;
    case TypeItems::boxBonus:
      // The box pays out only on the bonus road; touched at any other time it does nothing.
      if (!Modules::useBonus) break;
      Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
      {
        // Keys, hoverboards, head starts or score boosters.
        static constexpr int kAmounts[] = {0, 15, 15, 10, 7};
        // `r` is both the reward kind and the index into `kAmounts`, whose slot 0 is filler: 1
        // gives 15 and 4 gives 7. The draw must stay within 1 to 4, so a new reward needs a new
        // entry as well as a wider range.
        const int r = world().random().Range(1, 5);
        Modules::BonusMissionsChallenge(r, "", kAmounts[r], {0, 0, 0});
      }
      SetDownBonusRoad(2);
      break;
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner:
      break;
  }
}

void HeroController::ClearForBonusRoad() {
  // The bonus road starts with no power-up, and their ends play no clips. The power-ups end
  // here, so their bars close without ending them again: a bar's end 0.3 s later would replay
  // the run clip in the middle of the bonus road's jump.
  for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet,
                         TypeItems::xpoint, TypeItems::jetpack, TypeItems::hoverbike})
    for (PanelShowUseItem* panel : PanelShowUseItem::Panels())
      if (panel->codeItemNow == kind) panel->RemovePanel(false);
  // The flags decide here, not the bars, so a power-up is ended even if its bar has already gone.
  // The sneakers and the multiplier take no argument because their ends play no clip.
  if (Modules::useSkis) RemoveSkisItem(false);
  if (Modules::usePower) RemovePowerItem();
  if (Modules::useMagnet) RemoveMagnetItem(false);
  if (Modules::useXPoint) RemoveXPointItem();
  if (Modules::useCable) RemoveCableItem(false);
  if (Modules::useRocket) RemoveRocketItem(false);
}

void HeroController::PickMissionItem() {
  Modules::runItemMissions += 1;
  // With a total of 3, pickups 1 and 2 refresh the panel and the third pays the reward. A fourth
  // no longer equals the total and finds `dataMissionsUse` empty, so the reward is not paid twice.
  if (Modules::runItemMissions == Modules::totalItemMissions) {
    Modules::newMissions = false;
    // The finished mission has to be copied before the current one is emptied below, or its record
    // would be lost.
    Modules::dataMissionsOld = Modules::dataMissionsUse;
    Modules::SaveDataMissionsOld();
    Modules::dataMissionsUse = "";
    Modules::SaveDataMissions();
    Show(Modules::panelMissions, false);
    Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions,
                                    {0, 0, 0});
  } else if (!Modules::dataMissionsUse.empty()) {
    Modules::UpdateValueMissions();
    Show(Modules::panelMissions, true);
  }
}

// Letters count strictly in order. With two collected, only the letter with index 2 is accepted; a
// repeat of index 1 is ignored, and the default index of -1 never matches.
void HeroController::PickChallengeLetter() {
  // A letter laid before the one needed was collected is not the next one any more.
  if (indexChallenge != static_cast<int>(Modules::listTextColect.size())) return;
  Modules::listTextColect.push_back(valueChallenge);
  // The new letter is already in the list, so a three-letter word completes on its third pickup.
  if (Modules::listTextColect.size() >= Modules::listTextRequire.size()) {
    Modules::newChallenge = false;
    Modules::dataChallengeOld = Modules::dataChallengeUse;
    Modules::SaveDataChallengeOld();
    Modules::dataChallengeUse = "";
    Modules::SaveDataChallenge();
    Show(Modules::panelChallenge, false);
    Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge,
                                    {0, 0, 0});
  } else if (!Modules::dataChallengeUse.empty()) {
    Modules::UpdateValueChallenge();
    Show(Modules::panelChallenge, true);
    // The call goes by name, so the string must stay equal to the one in RegisterMethods, spelling
    // included.
    Invoke("AudoHideChallenge", 2.0f);
  }
}

void HeroController::UpdateXPoint() {
  ShowXPoint();
}

void HeroController::AudoHideChallenge() {
  Show(Modules::panelChallenge, false);
}

// ---- boarding the hoverboard ----

void HeroController::UseSkis() {
  if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() ||
      Modules::totalSkis < 1)
    return;
  GuideStep(4);
  // In the tutorial the board is granted only if the step is 5 after GuideStep. The return comes
  // before anything is spent, so a refused swipe costs no board.
  if (InTutorial() && Modules::stepGuide != 5) return;
  Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
  Panel(TypeItems::hoverboard, iconSkis);
  Modules::useSkis = true;
  // The check at the top guarantees at least one board, so the stock cannot go below zero. It is
  // saved immediately, not at the end of the run.
  Modules::totalSkis -= 1;
  Modules::SaveSkis();
  skisNow = Modules::SetModelUseItem(&gameObject(), codeBody, SkisTemplate(*this), "Skis", true);
  // The run kind must change before the clip is chosen, because the branch without a boarding clip
  // starts the loop of the new kind. Kinds other than normal and magnet are left as they are.
  if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
  if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
  engine::Animation* player = ClipPlayer();
  if (player && !aniCallSkis.empty() && player->GetClip(aniCallSkis)) {
    CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0, -1);
  } else {
    // With no boarding clip to play, the slowdown is lifted and the board's run loop starts
    // directly.
    RemoveSpeedSlow();
    if (typeAniRun == TypeAniRun::runSkis || typeAniRun == TypeAniRun::runSkisMagnet)
      PlayAniRunLoop();
  }
  ResetDown(false, false);
}

// ---- flights ----

void HeroController::SetLaneFollowItem(float pointItems) {
  const int n = engine::Mathf::RoundToInt(pointItems);
  // The rounded x gives a side, not a lane number: 1.4 rounds to 1 and stays in the middle lane,
  // 2.6 rounds to 3 and gives lane 1, -3 gives lane -1. Side lanes must therefore lie at an x that
  // rounds to 2 or more either way.
  const int lane = n < -1 ? -1 : (n > 1 ? 1 : 0);
  // Equal old and new lanes mean no lane change is left over. The hero is placed in the lane at
  // once, keeping its height, and the bounce-back target moves along so that it does not point to
  // the lane held before the pickup.
  numberLaneOld = numberLaneNew = lane;
  const Vector3 p{moveLeftRight * static_cast<float>(lane), transform().position().y, 0};
  transform().SetPosition(p);
  oldPointBefore = p;
}

void HeroController::CreateEffectItemFly(float speedMore) {
  // The speed is assigned, not added, so flights taken one after another do not pile up; 0.75
  // gives three quarters of the rocket's extra speed.
  Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
  if (GameObject* lines = Modules::parSpeedFly.get()) {
    lines->SetActive(true);
    if (auto* effect = lines->GetComponent<ParticleEffect>()) effect->Play();
  }
  // Twice as wide in the air: a flight's pickups are easier to take.
  if (myCollider) {
    engine::Transform& t = myCollider->transform();
    Vector3 s = t.localScale();
    // The width is taken from the scale captured at the start, so a second flight sets the same
    // double width instead of doubling it again. Height and depth keep their current values.
    s.x = 2 * originScaleX;
    t.SetLocalScale(s);
  }
}

bool HeroController::FlightPanelShowing() const {
  return PanelShowUseItem::FindPanel([](const PanelShowUseItem& panel) {
           return panel.codeItemNow == TypeItems::jetpack ||
                  panel.codeItemNow == TypeItems::hoverbike;
         }) != nullptr;
}

// ---- ends of the power-ups ----

void HeroController::RemoveSkisItem(bool setAni) {
  // The flag goes down before the clip change, so SetAniRemoveSkis already sees the hero without a
  // board. Callers that start a clip of their own pass false.
  Modules::useSkis = false;
  Modules::RemoveModelUseItem(&gameObject(), "Skis");
  skisNow = nullptr;
  if (setAni) SetAniRemoveSkis();
}

void HeroController::RemoveMagnetItem(bool setAni) {
  Modules::useMagnet = false;
  Modules::RemoveModelUseItem(&gameObject(), "Magnet");
  if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemovePowerItem() {
  Modules::usePower = false;
  Modules::RemoveModelUseItem(&gameObject(), "ShoeLeft");
  Modules::RemoveModelUseItem(&gameObject(), "ShoeRight");
}

void HeroController::RemoveXPointItem() {
  // The guard lets the step be subtracted only once, even if the end is asked for twice; without
  // it a second call would push the multiplier below its earlier value.
  if (!Modules::useXPoint) return;
  Modules::xPointPlayer -= Modules::numberXpoint;
  ShowXPoint();
  Modules::useXPoint = false;
}

// Closing with true lets the bar's end finish the power-up, where ClearForBonusRoad passes false
// and ends it itself. With no bar of this kind open, nothing happens.
void HeroController::RemoveProgress(TypeItems codeItem) {
  for (PanelShowUseItem* panel : PanelShowUseItem::Panels())
    if (panel->codeItemNow == codeItem) panel->RemovePanel(true);
}
