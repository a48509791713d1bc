/*
 * Builds the interface objects and lists behind the daily mission and challenge, and wires the
 * controllers' fields by hand. Dialog makes the frame both boxes share and gives back its
 * controller, then BuildMissionBoxes puts what differs into the still empty content panel.
 * BuildMissionPanels adds children to three run panels that the caller already has, and
 * InstallMissionAssets fills the layout lists. No state is kept here: results leave through the
 * returned struct, the controllers' fields and the names of the children.
 */
#include "MissionBoxes.h"

#include "BoxBuild.h"
#include "Icons.h"
#include "ItemContent.h"
#include "Palette.h"
#include "UiBuild.h"
#include "floor/CloseOnBack.h"
#include "floor/ListResourcesGame.h"
#include "online/ChallengeController.h"
#include "online/MissionsController.h"

namespace content {

using engine::GameObject;
using ui::Place;

namespace {

// What the two dialogs share: title, info, the content panel, the no-content text, the note,
// the Apply / Cancel button and the close button with the back key.
template <class Controller>
Controller* Dialog(GameObject& canvas, const char* name, GameObject*& content) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, name, {{440, 520}}, &panel);
  auto* c = box->AddComponent<Controller>();
  // The back key calls the same method as the X button below, so both leave the dialog the same
  // way. Methods are bound by name, so a rename has to reach both strings.
  auto* back = box->AddComponent<CloseOnBack>();
  back->target = c;
  back->method = "ButtonCloseClick";
  c->messageBox = box;
  c->textTitle = ui::Label(panel, "TextTitle", Place::At({0.5f, 1}, {340, 56}, {0, -42}), "", 34,
                           palette::kGold);
  c->textInfo = ui::Label(panel, "TextInfo", Place::At({0.5f, 1}, {380, 60}, {0, -100}), "", 22);
  content = ui::Panel(panel, "Content", Place::At({0.5f, 0.5f}, {380, 130}, {0, 50}));
  c->parentContent = content;
  c->textNoContent = ui::Label(panel, "TextNoContent", Place::At({0.5f, 0.5f}, {380, 100}, {0, 20}),
                               "", 28, palette::kSky);
  c->textNote = ui::Label(panel, "TextNote", Place::At({0.5f, 0}, {400, 110}, {0, 160}), "", 18);
  c->colorApply = palette::kGreen;
  c->colorCancel = palette::kRed;
  engine::ui::Button* apply =
      ui::TextButton(panel, "ButtonApplyCancel", Place::At({0.5f, 0}, {200, 64}, {0, 56}),
                     palette::kGreen, "", 30, c, "ButtonApplyCancelClick");
  c->imageButApplyCancel = apply->gameObject().template GetComponent<engine::ui::Image>();
  c->textApplyCancel = ui::ButtonLabel(apply);
  ui::TextButton(panel, "ButtonClose", {{1, 1}, {1, 1}, {52, 52}, {-12, -12}, {1, 1}},
                 palette::kRed, "X", 28, c, "ButtonCloseClick");
  // These two calls come after the shared fields are set but before the caller adds its own, so
  // neither may count on iconRequire, numRequire or textValueText being filled.
  c->UpdateLanguage();
  c->HandleFailLoad();
  return c;
}

// One "x N" side of the mission: an icon and its count.
void IconCount(GameObject* content, const char* icon, const char* count, float x,
               engine::Ref<engine::ui::Image>& image, TextRef& text) {
  // Icon and count stand 90 apart and are each 90 wide, so they meet without overlapping. For x =
  // -95 the centres are -135 and -45, for x = 95 they are 55 and 145, all inside the 380 wide
  // content panel.
  image = ui::Image(content, icon, Place::At({0.5f, 0.5f}, {90, 90}, {x - 40, 0}),
                    engine::Color::White());
  text = ui::Label(content, count, Place::At({0.5f, 0.5f}, {90, 50}, {x + 50, 0}), "", 32,
                   palette::kGold);
}

}  // namespace

MissionBoxes BuildMissionBoxes(GameObject& canvas) {
  MissionBoxes boxes;
  GameObject* content = nullptr;
  auto* mission = Dialog<MissionsController>(canvas, "MissionsBox", content);
  IconCount(content, "IconRequire", "NumRequire", -95, mission->iconRequire, mission->numRequire);
  IconCount(content, "IconResult", "NumResult", 95, mission->iconResult, mission->numResult);
  boxes.missions = mission->messageBox.get();

  auto* challenge = Dialog<ChallengeController>(canvas, "ChallengeBox", content);
  challenge->textValueText =
      ui::Label(content, "TextValueText", Place::Fill(), "", 48, palette::kGold);
  boxes.challenge = challenge->messageBox.get();
  return boxes;
}

void BuildMissionPanels(GameObject& missions, GameObject& challenge, GameObject& bonus) {
  ui::Image(&missions, "IconMissions", Place::Corner({0, 0.5f}, {56, 56}, {10, 0}),
            engine::Color::White())
      ->SetRaycastTarget(false);
  // The wrapper and its label share a name, and a lookup by the path needs both levels.
  GameObject* frame = ui::Panel(&missions, "TextMissions", Place::Fill());
  ui::Label(frame, "TextMissions", Place::Fill(), "", 30, palette::kGold);

  GameObject* letters = ui::Panel(&challenge, "Content", Place::Fill());
  // The first letter's place; the panel sets each copy one letter width further along.
  ui::Label(letters, "Text", Place::Corner({0, 0.5f}, {34, 44}, {16, 0}), "", 34);

  // Glow has to be added before Reward, and the panel must arrive without children, or Reward is
  // no longer child 1.
  ui::Panel(&bonus, "Glow", Place::Fill());  // child 0: the panel's own back
  GameObject* reward = ui::Panel(&bonus, "Reward", Place::Fill());
  ui::Image(reward, "Icon", Place::At({0.5f, 0.6f}, {90, 90}), engine::Color::White())
      ->SetRaycastTarget(false);
  ui::Label(reward, "Amount", Place::At({0.5f, 0.22f}, {200, 50}), "", 36, palette::kGold);
  ui::Label(reward, "Title", Place::At({0.5f, 0.9f}, {280, 40}), "", 26);
}

void InstallMissionAssets(engine::World& w, ListResourcesGame& assets) {
  // Mission kinds look like the pickups they are named after, so the dialog's icon matches
  // the token on the track.
  static const std::pair<icons::Icon, TypeItems> kinds[] = {
      {icons::Icon::coin, TypeItems::coin},
      {icons::Icon::key, TypeItems::key},
      {icons::Icon::hoverboard, TypeItems::hoverboard},
      {icons::Icon::headStart, TypeItems::headStart}};
  // Cleared first, so a second call replaces the entries and does not append to them.
  assets.listMissions.clear();
  for (auto [icon, kind] : kinds) {
    GameObject* model = w.CreateTemplate("MissionItem");
    BuildPickupModel(w, *model, kind);
    assets.listMissions.emplace_back(icons::Get(icon), model);
  }
  assets.listChallenge.clear();
  // The order here sets each entry's index: A is 0, Z is 25, 0 is 26 and 9 is 35. All of them get
  // the score booster's model and differ by their text and template name.
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (char letter : letters) {
    GameObject* model = w.CreateTemplate(std::string("Letter") + letter);
    BuildPickupModel(w, *model, TypeItems::scoreBooster);
    assets.listChallenge.emplace_back(std::string(1, letter), model);
  }
  assets.listIconBonus = {icons::Get(icons::Icon::coin), icons::Get(icons::Icon::key),
                          icons::Get(icons::Icon::hoverboard), icons::Get(icons::Icon::headStart),
                          icons::Get(icons::Icon::scoreBooster)};
}

}  // namespace content
