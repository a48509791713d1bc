// The run screen's extras and the menu's live counters: the in-run item buttons, the target
// score panel with the rival of the run, the mission and challenge strips, the "+N" pops of
// keys and hoverboards gained in the menu, and the rate prompt.
#include <algorithm>
#include <cctype>

#include "ButtonItemBuy.h"
#include "GameRoof.h"
#include "PageMainGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebClient.h"
#include "floor/AllLanguages.h"
#include "floor/AvatarPicture.h"
#include "floor/SceneAnimation.h"

using engine::GameObject;

namespace {
void Show(const ObjectRef& o, bool shown) {
  if (o) o->SetActive(shown);
}

bool Shown(const ObjectRef& o) {
  return o && o->activeSelf();
}

engine::ui::Image* ChildImage(const ObjectRef& parent, const char* name) {
  GameObject* child = parent ? parent->Find(name) : nullptr;
  return child ? child->GetComponent<engine::ui::Image>() : nullptr;
}

engine::ui::Text* ChildText(const ObjectRef& parent, const char* name) {
  GameObject* child = parent ? parent->Find(name) : nullptr;
  return child ? child->GetComponent<engine::ui::Text>() : nullptr;
}

std::string Upper(std::string text) {
  // Letters outside ASCII (accents, other scripts) stay as they are.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Places of the in-run item buttons in their container, canvas units.
constexpr float kFirstButtonY = 0;
constexpr float kSecondButtonY = 120;
}  // namespace

// ---- in-run item buttons ----

void PageMainGame::CreateButtonItemBuys() {
  const bool headStart = Modules::totalHeadStart >= 1;
  const bool scoreBooster = Modules::totalScoreBooster >= 1;
  if (headStart)
    CallButtonItemBuy(0, kFirstButtonY, Modules::iconHeadStart, Modules::totalHeadStart,
                      "headStart");
  if (scoreBooster)
    CallButtonItemBuy(0, headStart ? kSecondButtonY : kFirstButtonY, Modules::iconScoreBooster,
                      Modules::totalScoreBooster, "scoreBooster");
  Modules::SetAllowHoverbike(false);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, const engine::Sprite& iconButton,
                                     int totalTime, const std::string& codeItem) {
  if (!panelShowBuyItems) return;
  GameObject* button =
      world().Instantiate(*panelShowBuyItems, {pointX, pointY, 0}, engine::Quaternion::Identity());
  button->SetParent(Modules::containButtonBuy.get(), false);
  if (auto* item = button->GetComponent<ButtonItemBuy>()) item->codeItem = codeItem;
  // A button made while the rule already holds shows it from the start.
  if (codeItem == "headStart") ShowHoverbikeLock(*button, !Modules::allowUseHoverbike);
  if (GameObject* icon = button->Find("Icon"))
    if (auto* image = icon->GetComponent<engine::ui::Image>()) image->SetSprite(iconButton);
  if (GameObject* number = button->Find("Number"))
    if (auto* label = number->GetComponent<engine::ui::Text>())
      label->SetText(std::to_string(totalTime));
  FireTrigger(*button, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
  if (GameObject* container = Modules::containButtonBuy.get())
    for (size_t i = 0; i < container->childCount(); ++i) world().Destroy(container->GetChild(i));
  // The buttons belong to a run under way: a reward outside one (in the menu, after a crash)
  // leaves them to the next run's intro, which makes them; made now they would outlive the run.
  const StatusGame s = Modules::statusGame;
  if (s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::bonusEffect)
    CreateButtonItemBuys();
}

// ---- target-score panel ----

void PageMainGame::CheckAvatarEnemy() {
  if (!Modules::fbHighScore.empty()) {
    Runtime = 0;
    UpdateAvatarEnemy();
    return;
  }
  Runtime += 1;
  if (Runtime > maxTime) {
    Runtime = 0;
    UpdateAvatarEnemy();
    return;
  }
  Invoke("CheckAvatarEnemy", 1.0f);
}

void PageMainGame::UpdateAvatarEnemy() {
  // During a race the opponent's panel shows instead; the target below is set up all the same.
  if (Modules::startViewOnline)
    Show(Modules::panelViewEnemy, true);
  else
    Show(Modules::panelHighScoreNow, true);
  Modules::totalScoreNow = Modules::totalScore;
  engine::ui::Image* avatar = ChildImage(Modules::panelHighScoreNow, "Avatar");
  engine::ui::Text* name = ChildText(Modules::panelHighScoreNow, "TextHighScore");
  if (!Modules::fbHighScore.empty()) {
    // The stand-in picture until the rival's own arrives, as for every later rival.
    if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
    if (!Modules::fbAvatarEnemy.empty()) StartRoutine(LoadImage(Modules::fbAvatarEnemy.back()));
    if (name && !Modules::fbNameEnemy.empty()) name->SetText(Upper(Modules::fbNameEnemy.back()));
    Modules::totalScoreNow = Modules::fbHighScore.back();
    return;
  }
  if (Modules::fbMyAvatar) {
    if (avatar) avatar->SetSprite(engine::Sprite::Whole(Modules::fbMyAvatar));
    if (name) name->SetText(Upper(Modules::fbName));
  } else {
    if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
    if (name) name->SetText(AllLanguages::Text(AllLanguages::playHighScore));
  }
}

engine::Routine PageMainGame::LoadImage(std::string url) {
  return LoadTargetAvatar(world(), std::move(url));
}

// ---- mission and challenge strips ----

void PageMainGame::ShowMissionsChallenge() {
  if (!Modules::dataMissionsUse.empty()) {
    Modules::UpdateValueMissions();
    Show(Modules::panelMissions, true);
  }
  if (!Modules::dataChallengeUse.empty()) {
    Modules::UpdateValueChallenge();
    Show(Modules::panelChallenge, true);
    Invoke("AudoHideChallenge", 2.0f);
  }
}

void PageMainGame::AudoHideChallenge() {
  Show(Modules::panelChallenge, false);
}

// ---- menu counters ----

void PageMainGame::EffectAddSkisKeys() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (Modules::totalSkis != oldValueSkis) {
    ShowCounterGain(Modules::totalSkis - oldValueSkis, parentSkis, "UpdateNewTotalSkis");
    oldValueSkis = Modules::totalSkis;
  }
  if (Modules::totalKey != oldValueKeys) {
    ShowCounterGain(Modules::totalKey - oldValueKeys, parentKey, "UpdateNewTotalKey");
    oldValueKeys = Modules::totalKey;
  }
}

void PageMainGame::ShowCounterGain(int gained, const ObjectRef& parent, const char* update) {
  Modules::ShowPanelEffectAddPoint(gained, {0, 0, 0}, parent.get(), 0.3f);
  Invoke(update, 0.3f);
}

void PageMainGame::UpdateNewTotalSkis() {
  if (textSkis) textSkis->SetText(std::to_string(Modules::totalSkis));
}

void PageMainGame::UpdateNewTotalKey() {
  if (textKey) textKey->SetText(std::to_string(Modules::totalKey));
}

void PageMainGame::UpdateKeys() {
  if (textTotalKeySave) textTotalKeySave->SetText(std::to_string(Modules::totalKey));
}

void PageMainGame::UpdateNeedKeys(int total) {
  if (textNeedKeys)
    textNeedKeys->SetText(AllLanguages::Text(AllLanguages::playKeyNeed) + " " +
                          std::to_string(total));
}

// ---- rate prompt ----

bool PageMainGame::CheckNoMessageShow() const {
  for (const ObjectRef* box : std::initializer_list<const ObjectRef*>{
           &mesSetting, &mesPauseGame, &Modules::mesSaveMeBox, &Modules::mesNotEnoughKey,
           &getSkisBox, &getKeysBox, &missionsBox, &challengeBox, &listLanguageBox, &mesCountTime,
           &rateBox, &shareFBBox, &inviteFBBox, &networkBox, &roomBox, &findOpponentsBox,
           &Modules::bonusFirstBox, &Modules::resultOnlineBox})
    if (Shown(*box)) return false;
  return true;
}

void PageMainGame::ShowRateBox() {
  if (Modules::statusGame != StatusGame::menu) return;
  if (!Shown(Modules::containMainGame) || !Shown(containUIMenu) || !CheckNoMessageShow()) return;
  ButtonRateClick();
}
