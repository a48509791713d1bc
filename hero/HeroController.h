// The player's character. It stays at z = 0 (the track scrolls towards it) and moves only
// sideways between the lanes x = n * moveLeftRight and up and down: lane changes, jumps of every
// kind with a hang at the top, the roll, falls and landings, the bounce-back after a side hit,
// a one-move buffer for swipes that come too early, the balloon flight and the bonus-road lift.
// It also picks the hero's clip from the run kind (the power-ups carried) and plays the menu
// poses of the display copies on the pages (onlyShowMenu > 0), which do nothing else.
//
// The main page calls MoveLeft / MoveRight / MoveUp / MoveDown / UseSkis from the player's
// swipes; the run lifecycle calls ReStart. Every frame runs, in this order: the clip-end
// handling, the lane change, the climb, the bounce-back and the balloon flight.
//
// The body: one Rigidbody on this object and the collision box on the child `myCollider`.
// "Normal" is a dynamic body under gravity; while the code drives the position (climbs, hangs,
// bounce-backs) gravity is off, and powered climbs are kinematic.
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "floor/GameEnums.h"
#include "floor/GameTuning.h"
#include "track/BarrierInformation.h"

namespace engine {
class Animation;
class Collider;
class Rigidbody;
}  // namespace engine
class CameraController;
class EnemyController;
class ChangeHeightFog;
class ItemInformation;

// A clip of the hero's clip player, by name; empty means "no clip" and is never played.
using AniClip = std::string;
using AniClipList = std::vector<AniClip>;

class HeroController : public engine::Script<HeroController> {
 public:
  // The controller of the hero in play (Modules::mainCharacter), or none.
  static HeroController* Main();

  static void RegisterMethods(engine::MethodRegistry<HeroController>& r) {
    r.Add("UpdateFarEnemy", &HeroController::UpdateFarEnemy);
    r.Add("CheckCeintBlock", &HeroController::CheckCeintBlock);
    r.Add("RemoveGuide", &HeroController::RemoveGuide);
    r.Add("CheckEffectBonusDone", &HeroController::CheckEffectBonusDone);
    r.Add("ShowBoxSaveMe", &HeroController::ShowBoxSaveMe);
    r.Add("SetBackObjectFollow", &HeroController::SetBackObjectFollow);
    r.Add("DestroyBalloon", &HeroController::DestroyBalloon);
    r.Add("UpdateXPoint", &HeroController::UpdateXPoint);
    r.Add("AudoHideChallenge", &HeroController::AudoHideChallenge);
  }

  // ---- tuning (per hero model) ----
  // The content sets the tuning from content/data/hero.json (the lane spacing from the track's
  // lane width); the speeds are 0 until it does.
  float moveLeftRight = GameTuning::LaneWidth();  // lane spacing, units
  float speedMoveLeftRight = 0;
  float speedMoveBack = 0;
  float numSpeedAct = 2.0f;                             // on every movement speed and push-down
  float numSpeedAni = 3.0f;                             // base clip speed
  float jumpNormalHeight = 5.0f, speedJumpNormal = 0;   // above the take-off y
  float jumpPowerHeight = 7.0f, speedJumpPower = 0;     // above the take-off y
  float jumpRocketHeight = 20.0f, speedJumpRocket = 0;  // absolute heights from here on
  float jumpJumperHeight = 20.0f, speedJumpJumper = 0;
  float jumpCableHeight = 20.0f, speedJumpCable = 0;
  float jumpBonusHeight = 10.0f, speedJumpBonus = 0;
  float balloonHeight = 100.0f, speedBalloonFly = 0;
  float timeFallJumper = 2.0f;                    // seconds of hang at the top, trampoline
  float timeFallPower = 0.3f;                     // super sneakers
  float timeFallNormal = 0.2f;                    // every jump, after the two above
  engine::Ref<engine::GameObject> pointCheckRay;  // origin of the ground and ceiling rays
  engine::Ref<engine::GameObject> myCollider;     // the collision box, halved by the roll
  float originScaleY = 1.0f, originScaleX = 1.0f, originPointY = 0.5f;  // captured at start

  // ---- movement state ----
  StatusHero statusHero = StatusHero::idle;
  int numberLaneOld = 0, numberLaneNew = 0;
  engine::Vector3 oldPointBefore{};  // the bounce-back target
  bool mesStartMove = false, doneMoveLeftRight = true, stopMoveLeftRight = false;
  int sightCheckMove = 1;
  float speedMove = 0;
  bool mesStartJump = false, doneJumpHero = true;
  float speedJump = 0;
  float timeBeginJump = 1.0f;  // climb damping divisor, grows per frame
  float maxHeightJump = 0;
  float timeLerpJump = 1.0f;
  bool checkFalling = false;
  float countTimeFallJumper = 0, countTimeFallPower = 0, countTimeFallNormal = 0;
  bool isDown = false;
  bool mesStartBack = false, doneBackHero = true;
  float speedBack = 0;
  int sightCheckBack = 1;
  engine::BlockVector<engine::Ref<engine::Collider>> listCollCheck;
  int addMoreMove = 0;         // move buffer: 0 none, 1 left, 2 right, 3 up, 4 down
  int handleJumpSkisWall = 0;  // wall ride: 0 none, 1 wall on the left, 2 on the right
  bool overBonusRoad = false, hideMeshBonus = false;
  bool mesFlyBalloon = false, isFlying = false;
  float speedFlying = 0, timeFlying = 0, runTimeFlying = 0;
  int onlyShowMenu = 0;  // > 0: a display copy on a page

  // ---- contacts (read by the collision handling) ----
  TypeCollider typeCollider = TypeCollider::front;
  uint64_t checkEnterExitCol = 0;                   // identity of the object stood on
  engine::Ref<engine::GameObject> itemCamera;       // the gate the camera looks at, or none
  engine::Ref<engine::GameObject> myHotAirBalloon;  // the balloon model carried, or none
  // The letter and its place in the word of the challenge item being picked up.
  std::string valueChallenge;
  int indexChallenge = -1;

  // ---- clips ----
  engine::Ref<engine::Animation> aniHero;
  TypeAniRun typeAniRun = TypeAniRun::runNormal;
  TypeAniRun mesAniRunNow = TypeAniRun::runNormal;
  AniClip aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket,
      aniRunRocketMagnet, aniRunJumper, aniRunCable, aniRunCableMagnet, aniRunBonus;
  AniClipList aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet, aniJumpPower,
      aniJumpMagnetPower, aniJumpSkisPower, aniJumpSkisMagnetPower;
  AniClipList aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
  AniClip aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftSkis, aniRightSkis,
      aniLeftSkisMagnet, aniRightSkisMagnet, aniLeftRocket, aniRightRocket, aniLeftRocketMagnet,
      aniRightRocketMagnet;
  AniClipList aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
  AniClip aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
  AniClip aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket,
      aniFallJumper, aniFallCable;
  AniClip aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
  AniClip aniMoveUp, aniDriver, aniMoveDown;  // balloon take-off, cruise, landing
  AniClip aniSideLeft, aniSideRight;          // look-backs
  AniClip aniCallSkis;
  AniClip aniIdleMenu, aniActionMenu, aniOhNoMenu;

  // ---- what the pages show of a hero ----
  std::string codeBody = "N01";
  std::string idHero = "001";
  float costHero = 0;  // hero.json
  int noteHero = 0;
  engine::Ref<engine::GameObject> iconSale;
  std::vector<engine::Ref<engine::GameObject>> listObjectHide;
  // Where the hero steps to when a run starts (x and z; none: it stays where the menu put it).
  engine::Ref<engine::GameObject> pointShowHero;
  engine::Ref<engine::GameObject> modelIdelStun, modelIdelWin, modelIdelLose;
  // Power-up models the hero carries (attached and shown by the pickups).
  engine::Ref<engine::GameObject> skisHide;
  engine::Ref<engine::GameObject> mySkis;   // template of the selected hoverboard
  engine::Ref<engine::GameObject> skisNow;  // the hoverboard model attached while riding

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;

  // ---- swipes ----
  void MoveLeft(bool checkMoreMove);
  void MoveRight(bool checkMoreMove);
  void MoveUp(bool checkMoreMove);
  void MoveDown(bool checkMoreMove);
  void UseSkis();

  // ---- run lifecycle ----
  void ReStart();
  void ResetStatus();
  void ResetItemUse();

  // ---- movement operations used by the contacts and the power-ups ----
  float GetGroundNear();
  engine::Vector3 GetOldPoint() const { return oldPointBefore; }
  void HandleBackHero(float timeMore);
  bool CheckNearGround(float heightCheck);
  void JumpHero();
  void AddForceHero(float value);
  void RemoveForceHero(bool sleep);
  void SetRigibodyNormal();
  bool ResetDown(bool addFore, bool checkDown);
  bool SetFallingAfterAction(bool addFore, bool checkDown);
  void HandleOnTerrain();
  void BackHero(float timeMore);
  void FlyBalloon();
  void SetFallBalloon();
  void SetDownBonusRoad(int typeAni);
  void SetDoneMoveLeftRight();
  void SetDoneBackHero();
  void SetFallJumpHero();
  void AutoControlLast();
  // Track speed back to normal after a stumble slowed it.
  void RemoveSpeedSlow();

  // ---- delayed calls by name ----
  void UpdateFarEnemy();
  void CheckCeintBlock();
  void RemoveGuide();
  void CheckEffectBonusDone();

  // ---- clips ----
  void CallAniNew(const AniClip& aniClip, TypeAniRun typeAni, bool loopAni, float speedMore,
                  float speedAdd, float maxSpeed);
  float CallAniMenu(const AniClip& aniClip, float speedAni, bool loopAni);
  void SetupShowMenu(int indexValue);
  bool CheckAniRunBasic() const;
  bool CheckAniAllowReturnRun() const;
  bool CheckAniAllowJump() const;
  bool CheckAniAllowDown() const;
  bool CheckAniAllowSkis() const;
  void ReturnRunBasic();
  void SetReturnRunBasic(bool autoReturn);
  void SetAniFalling();
  void SetAniAfterFall();
  void SetAniAddMagnet();
  void SetAniRemoveMagnet();
  void SetAniRemoveSkis();
  void SetAniAddRocket();
  void SetAniAddCable();
  void SetAniAddJumper();
  void SetAniAddBalloon();
  void SetAniAddBonus();
  void SetAniRemoveJumperRocketCable();
  // The clip choices by run kind that other code starts.
  void PlayAniRunLoop();
  // The run loop after a change of run kind by a power-up, unless a balloon ride holds the clips.
  void PlayRunLoopOfNewKind();
  void PlayAniJump();
  void PlayAniDown();
  void PlayAniMove(bool left);
  void PlayAniWallRide(bool leftWall);
  void PlayAniDie(TypeFalling typeDie);
  void PlayAniIdleLoop();

  // ---- contact reactions and flight ends (the collision handling and the pickups) ----
  void GetCollWhenBack();
  // Room for GetCollWhenBack's lists, taken at the start (it runs in play).
  void ReserveNearBarriers();
  void ColliderObjectSlowSpeed();
  void RebornSkis();
  void ColliderWithBarrier(TypeFalling typeDie);
  void ShowPanelCrack();
  void ShowBoxSaveMe();
  void SetStopGame();
  void SetBackObjectFollow();
  void DestroyBalloon();

  // ---- power-ups ----
  // Applies a pickup or a spent stocked item (`useBuy`); `pointXItems` is the item's x.
  void RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy);
  void RemoveSkisItem(bool setAni);
  void RemoveMagnetItem(bool setAni);
  void RemovePowerItem();
  void RemoveXPointItem();
  // Closes the timer panel(s) of one power-up; their end then ends the power-up.
  void RemoveProgress(TypeItems codeItem);
  // Flights start from the lane of the item touched at x = pointItems.
  void SetLaneFollowItem(float pointItems);
  void CreateEffectItemFly(float speedMore);
  void UpdateXPoint();
  void AudoHideChallenge();
  void RemoveJumperItem(bool setAni);
  void RemoveRocketItem(bool setAni);
  void RemoveCableItem(bool setAni);
  void RemoveEffectItemFly();

  // The hero's clip player as found on the object or below it; null when there is none.
  engine::Animation* ClipPlayer() const;
  engine::Rigidbody* Body() const;
  CameraController* Camera();
  // The balloon ride's fog on the main camera, or none.
  ChangeHeightFog* HeightFog();
  EnemyController* Enemy() const;

 private:
  // The bonus road's entry: every power-up ends without its end clip.
  void ClearForBonusRoad();
  // The mission and challenge pickups.
  void PickMissionItem();
  void PickChallengeLetter();
  void RunMoveHero();
  void RunJumpHero();
  void RunBackHero();
  void RunFlyBalloon();
  void MoveHero(bool moveLeft);
  void MoveSide(bool left, bool checkMoreMove);
  void SetJumpMode(bool kinematic);
  void HoldBonusEntry();
  void FinishBonusEntry();
  void CoverBonusEntry();
  void LowerCameraPitch();
  void SetModelsShown(bool shown);
  bool FlightPanelShowing() const;
  // The reactions to a classified contact.
  void ReactToSideHit(bool left, const BarrierInformation* barrier);
  void ReactToFrontHit(const BarrierInformation* barrier);
  void LandBalloon(engine::GameObject& ground);
  // Ends the hoverboard as its timer bar does when it is closed early.
  void EndSkis();
  void PickUp(engine::GameObject& object, ItemInformation& item);
  bool InTutorial() const;
  // Advances the tutorial when `step` is the current one; false when the move must not go on.
  void GuideStep(int step);
  void SetGuide(const std::vector<std::string>& texts, bool arrowShown, engine::Vector3 arrow);
  const AniClip& Pick(const AniClipList& list);
  engine::Vector3 LanePoint() const;
  engine::Vector3 RayOrigin() const;
  std::optional<engine::RaycastHit> ProbeRay(engine::Vector3 direction);
  std::optional<engine::RaycastHit> ProbeRay(engine::Vector3 direction, engine::Vector3 origin);
  // The track controller's scenery change (balloon, bonus-road exit) and bonus-road start.
  void ChangeTrackScene();
  void StartBonusScene();
  // The current state of the object's animator (layer 0) is `state`.
  static bool InAnimatorState(engine::GameObject& object, const std::string& state);

  engine::Ref<CameraController> camera_;
  // Body()'s find, asked every frame: components are added at the end only, so the first one
  // found stays the first while it lives on this object.
  mutable engine::Ref<engine::Rigidbody> body_;
};
