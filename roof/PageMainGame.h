// The main page's controller: the menu over the idle hero and, during a run, the run screen.
// It registers the scene objects every component shares, builds the menu scene (the chosen
// hero, the parked police car, the chaser), starts a run through the menu animation and a short
// intro, turns touches (and the desktop's arrow keys) into swipes and double taps for the hero,
// and drives the in-run item buttons, the target-score panel, the mission and challenge strips,
// the menu counters, the rate prompt, the recording buttons and the menu buttons.
//
// It sits on the main camera object under "CamContent" of the main page root. The camera's
// animator plays the menu animation: "TriReset" brings it back to its start pose, "TriPlay"
// sweeps the view behind the hero and calls StartMainGame when it ends.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "floor/Modules.h"

namespace engine::ui {
class Image;
}
class HeroController;
class EnemyController;

class PageMainGame : public engine::Script<PageMainGame> {
 public:
  static void RegisterMethods(engine::MethodRegistry<PageMainGame>& r) {
    r.Add("ResetGame", &PageMainGame::ResetGame);
    r.Add("StartMainGame", &PageMainGame::StartMainGame);
    r.Add("HideCarPolice", &PageMainGame::HideCarPolice);
    r.Add("CheckTapNow", &PageMainGame::CheckTapNow);
    r.Add("InputButtonDown", &PageMainGame::InputButtonDown);
    r.Add("InputButtonStay", &PageMainGame::InputButtonStay);
    r.Add("InputButtonUp", &PageMainGame::InputButtonUp);
    r.Add("ResetDoubleTap", &PageMainGame::ResetDoubleTap);
    r.Add("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy);
    r.Add("ShowMissionsChallenge", &PageMainGame::ShowMissionsChallenge);
    r.Add("AudoHideChallenge", &PageMainGame::AudoHideChallenge);
    r.Add("ReCreateButtonItemBuys", &PageMainGame::ReCreateButtonItemBuys);
    r.Add("UpdateKeys", &PageMainGame::UpdateKeys);
    r.Add("UpdateNeedKeys", &PageMainGame::UpdateNeedKeys);
    r.Add("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys);
    r.Add("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis);
    r.Add("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey);
    r.Add("ShowRateBox", &PageMainGame::ShowRateBox);
    r.Add("ButtonTapToPlayClick", &PageMainGame::ButtonTapToPlayClick);
    r.Add("ButtonRecord", &PageMainGame::ButtonRecord);
    r.Add("ButtonStopRecord", &PageMainGame::ButtonStopRecord);
    r.Add("ButtonUploadVideoClick", &PageMainGame::ButtonUploadVideoClick);
    r.Add("ButtonUploadVideoSaveMeClick", &PageMainGame::ButtonUploadVideoSaveMeClick);
    r.Add("ButtonRankingClick", &PageMainGame::ButtonRankingClick);
    r.Add("ButtonHeroClick", &PageMainGame::ButtonHeroClick);
    r.Add("ButtonShopClick", &PageMainGame::ButtonShopClick);
    r.Add("ButtonOnlineClick", &PageMainGame::ButtonOnlineClick);
    r.Add("ButtonNetworkClick", &PageMainGame::ButtonNetworkClick);
    r.Add("ButtonSettingClick", &PageMainGame::ButtonSettingClick);
    r.Add("ButtonSkisMenuClick", &PageMainGame::ButtonSkisMenuClick);
    r.Add("ButtonKeyMenuClick", &PageMainGame::ButtonKeyMenuClick);
    r.Add("ButtonMissionsClick", &PageMainGame::ButtonMissionsClick);
    r.Add("ButtonChallengeClick", &PageMainGame::ButtonChallengeClick);
    r.Add("ButtonRateClick", &PageMainGame::ButtonRateClick);
    r.Add("ButtonShareFacebook", &PageMainGame::ButtonShareFacebook);
    r.Add("ButtonInviteFacebook", &PageMainGame::ButtonInviteFacebook);
    r.Add("ButtonPauseGameClick", &PageMainGame::ButtonPauseGameClick);
    r.Add("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage);
  }

  // ---- references set in the scene (those other components share are fields of Modules) ----
  ObjectRef containUIMenu, containUIPlay;
  TextRef textTotalSkis, textTotalKeys;
  ObjectRef panelShowBuyItems;  // template of one in-run item button
  ObjectRef mesPauseGame, mesCountTime, mesSetting, getSkisBox, getKeysBox, missionsBox,
      challengeBox, listLanguageBox, rateBox, shareFBBox, inviteFBBox, networkBox, roomBox,
      findOpponentsBox;
  ObjectRef enemyLeft;  // chaser template
  engine::Vector3 pointStartEnemyLeft{}, pointStartEnemyRight{};
  ObjectRef policeCar;  // template of the parked police car
  engine::Vector3 pointPoliceCar{};
  ObjectRef parentCam;
  ObjectRef parentSkis, parentKey;
  TextRef textSkis, textKey;
  TextRef textNeedKeys, textTotalKeySave;
  ObjectRef butShareVideo, buttonPause;  // each carries a ButtonStatus
  engine::Ref<engine::ui::Image> imgRecordIcon;
  engine::Color colorRecordStop = engine::Color::White();
  engine::Color colorRecordStart = engine::Color(1, 0.25f, 0.25f, 1);
  TextRef textTapToPlay, textButMission, textButChallenge, textButTopRun, textButHero, textButShop,
      textButOnline, textButApply, textButCancel, textButUpVideo, textFindOpponents,
      textTitleBonusFirst, textContentBonusFirst, textButtonBonusFirst, textNoteGetFree;

  // ---- state ----
  engine::Vector2 startPos{0, 0};        // pointer when the current touch began, screen pixels
  engine::Vector2 oldTap{-1000, -1000};  // the armed tap of a double tap; (-1000, -1000): none
  // Swipe thresholds in pixels of the 480 x 800 reference screen, after and before the
  // sensitivity adjustment.
  float minSwipeDistX = 50, minSwipeDistY = 50;
  float originSwipeDistX = 50, originSwipeDistY = 50;
  bool firstSwipe = false;  // the current touch may still swipe
  std::string oldSwipe;     // last swipe of the current touch: "left", "right", "up", "down"
  int oldValueSkis = 0, oldValueKeys = 0;
  int maxTime = 5, Runtime = 0;  // retries of the target panel waiting for the rivals
  bool mesAniStart = false;
  float timeAniStart = 1.0f;  // seconds
  float runTimeAniStart = 0;  // seconds
  // The chaser the main page created for the current menu scene and run.
  engine::Ref<engine::GameObject> createEnemyLeft;
  ObjectRef carPolice;
  engine::Vector3 pointHeroTarget{}, pointEnemyLeftTarget{};
  int statusRecord = 0;           // 0 stopped, 1 recording, 2 paused
  int64_t strokesReadFrame = -1;  // the frame whose pointer events the touch reading has seen
  bool startFromResults = false;
  TextRef
      textGhostGap;  // a ghost race's distance to the ghost on the run screen (roof/GhostRace.h) //
                     // ClickPlayGame is called by a result page's "play" button

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- menu and run start ----
  void ResetGame();
  void CheckTapNow();
  void CreateCharacters();
  void ClickPlayGame(bool playAudio);
  void ButtonTapToPlayClick() { ClickPlayGame(true); }
  void StartMainGame();
  void SetupCharacterStart();
  void SetupCharacterPlay();
  void HideCarPolice();

  // ---- touch input ----
  // The touch area's pointer phases, at the pointer's position this frame.
  void InputButtonDown();
  void InputButtonStay();
  void InputButtonUp();
  // One touch's press, moves and release at the positions they happened (screen pixels). The
  // phases above hand over one position a frame; a list of the frame's pointer events in order
  // goes through these one event at a time.
  // The frame's pointer events as presses, moves and releases of the run screen's touch.
  void ReadPointerStrokes(bool heldBefore);
  void TouchPressedAt(engine::Vector2 at);
  void TouchMovedTo(engine::Vector2 at);
  void TouchReleasedAt(engine::Vector2 at);
  void ResetDoubleTap() { oldTap = {-1000, -1000}; }

  // ---- run screen ----
  void CreateButtonItemBuys();
  void CallButtonItemBuy(float pointX, float pointY, const engine::Sprite& iconButton,
                         int totalTime, const std::string& codeItem);
  void ReCreateButtonItemBuys();
  void CheckAvatarEnemy();
  void UpdateAvatarEnemy();
  engine::Routine LoadImage(std::string url);
  void ShowMissionsChallenge();
  void AudoHideChallenge();

  // ---- menu counters ----
  void EffectAddSkisKeys();
  void UpdateNewTotalSkis();
  void UpdateNewTotalKey();
  void UpdateKeys();
  void UpdateNeedKeys(int total);

  // ---- rate prompt ----
  void ShowRateBox();
  bool CheckNoMessageShow() const;

  // ---- recording ----
  void ButtonRecord();
  void ButtonStopRecord();
  void ButtonUploadVideo(engine::GameObject* myButton);
  void ButtonUploadVideoClick() { ButtonUploadVideo(butShareVideo.get()); }
  // The save-me box's own share-video button.
  void ButtonUploadVideoSaveMeClick();

  // ---- menu buttons ----
  void ButtonRankingClick();
  void ButtonHeroClick();
  void ButtonShopClick();
  void ButtonOnlineClick();
  // Opens the lobby box (named rooms and the multiplayer ranking).
  void ButtonNetworkClick();
  void ButtonSettingClick();
  void ButtonSkisMenuClick();
  void ButtonKeyMenuClick();
  void ButtonMissionsClick();
  void ButtonChallengeClick();
  void ButtonRateClick();
  void ButtonShareFacebook();
  void ButtonInviteFacebook();
  void ButtonPauseGameClick();

  void ChangeAllLanguage();

  // The main page's controller (on "CamContent" of the main page root), or none.
  static PageMainGame* Main();
  HeroController* Hero() const;
  EnemyController* Enemy() const;

 private:
  void RunIntro();
  void FinishIntro();
  void ForwardKeys();
  // Hands a found swipe to the hero; `direction` is "left", "right", "up" or "down".
  void Swipe(const std::string& direction);
  void ShowCounterGain(int gained, const ObjectRef& parent, const char* update);
};
