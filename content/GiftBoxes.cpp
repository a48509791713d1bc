/*
 * Builds the five offer boxes and wires their buttons, labels and progress bars to the controllers
 * that run them. BuildGiftBoxes picks the texts and the controller type for each box and passes
 * them to one of two templates, which both start from OfferBox for the common frame and then add
 * their own note and action button. Controllers are reached by method name, so the strings given
 * here must match the names the controllers answer to.
 */
#include "GiftBoxes.h"

#include "BoxBuild.h"
#include "Palette.h"
#include "UiBuild.h"
#include "floor/CloseOnBack.h"
#include "pages/CooldownKey.h"
#include "pages/CooldownSkis.h"
#include "pages/MessageInviteFB.h"
#include "pages/MessageRate.h"
#include "pages/MessageShareFB.h"

namespace content {

using engine::GameObject;
using ui::Place;

namespace {

constexpr engine::Color kTrack = engine::Color::Bytes(10, 12, 26);

// The parts every offer box has: the box, its title, the close button and the back key.
template <class Controller>
Controller* OfferBox(GameObject& canvas, const char* name, engine::Vector2 size,
                     const AllLanguages::Texts& title, GameObject*& box, GameObject*& panel,
                     const char* closeMethod) {
  // Fills both out parameters: the caller returns `box` and hangs its own widgets under `panel`.
  box = ClosedBox(canvas, name, {size}, &panel);
  auto* controller = box->AddComponent<Controller>();
  auto* back = box->AddComponent<CloseOnBack>();
  // The back key and the close button get the same target and the same method name, so both ways
  // out run the same closing code.
  back->target = controller;
  back->method = closeMethod;
  controller->textTitle = ui::Label(panel, "TextTitle", Place::At({0.5f, 1}, {320, 56}, {0, -44}),
                                    ui::Tr(title), 32, palette::kGold);
  ui::TextButton(panel, "ButtonClose", {{1, 1}, {1, 1}, {52, 52}, {-12, -12}, {1, 1}},
                 palette::kRed, "X", 28, controller, closeMethod);
  return controller;
}

engine::ui::Text* Note(GameObject* panel, engine::Vector2 size, float y,
                       const AllLanguages::Texts& text) {
  engine::ui::Text* note =
      ui::Label(panel, "TextNote", Place::At({0.5f, 0.5f}, size, {0, y}), ui::Tr(text), 22);
  // Replaces the font the label was made with, for note texts only; titles and buttons keep
  // theirs.
  note->SetFont(AllLanguages::FontB());
  return note;
}

// A box with a note and one action button. `Box` must have the fields textTitle, textNote and
// textButton. The compiler checks those, but not `action`, which is a plain string.
template <class Box>
GameObject* TextBox(GameObject& canvas, const char* name, const AllLanguages::Texts& title,
                    const AllLanguages::Texts& note, const AllLanguages::Texts& button,
                    const char* action) {
  GameObject *box = nullptr, *panel = nullptr;
  Box* controller = OfferBox<Box>(canvas, name, {400, 360}, title, box, panel, "ButtonCloseClick");
  controller->textNote = Note(panel, {350, 150}, 14, note);
  controller->textButton = ui::ButtonLabel(
      ui::TextButton(panel, "ButtonAction", Place::At({0.5f, 0}, {250, 62}, {0, 58}),
                     palette::kGreen, ui::Tr(button), 26, controller, action));
  return box;
}

// A box with a note, a progress bar and a video button. `countLabel` belongs to the menu, not to
// this box: the controller gets it so that it can reach the menu's number from here.
template <class Box>
GameObject* FreeGiftBox(GameObject& canvas, const char* name, const AllLanguages::Texts& title,
                        const AllLanguages::Texts& note, const TextRef& countLabel) {
  GameObject *box = nullptr, *panel = nullptr;
  Box* controller = OfferBox<Box>(canvas, name, {400, 420}, title, box, panel, "ButtonCloseClick");
  controller->textInfo = Note(panel, {350, 120}, 60, note);
  // The controller is given its own box, besides the parts inside it.
  controller->messageBox = box;
  controller->textNumMenu = countLabel;
  ui::Image(panel, "ProgressBack", Place::At({0.5f, 0.5f}, {300, 16}, {0, -40}), kTrack);
  // Has the place and size of the track made just before it, so the filled part lies exactly along
  // the track.
  engine::ui::Image* progress = ui::Image(
      panel, "RunProgress", Place::At({0.5f, 0.5f}, {300, 16}, {0, -40}), palette::kGreen);
  progress->SetType(engine::ui::ImageType::Filled);
  progress->SetFillMethod(engine::ui::FillMethod::Horizontal);
  // The bar starts empty; from here on the controller has it through runProgress.
  progress->SetFillAmount(0);
  controller->runProgress = progress;
  // The status is the label of the button that asks for the video.
  controller->textStatus = ui::ButtonLabel(ui::TextButton(
      panel, "ButtonViewAds", Place::At({0.5f, 0}, {330, 62}, {0, 58}), palette::kGreen,
      ui::Tr(AllLanguages::menuPleaseWait), 22, controller, "ButtonViewAdsClick"));
  return box;
}

}  // namespace

// The two count labels have the same type, so the compiler would not notice a swap: `skisLabel`
// goes with CooldownSkis and `keysLabel` with CooldownKey.
GiftBoxes BuildGiftBoxes(GameObject& canvas, const TextRef& keysLabel, const TextRef& skisLabel) {
  GiftBoxes out;
  out.getSkis = FreeGiftBox<CooldownSkis>(canvas, "GetSkisBox", AllLanguages::menuGetHoverboard,
                                          AllLanguages::menuNoteHoverboard, skisLabel);
  out.getKeys = FreeGiftBox<CooldownKey>(canvas, "GetKeysBox", AllLanguages::menuGetKeys,
                                         AllLanguages::menuNoteKeys, keysLabel);
  out.rate =
      TextBox<MessageRate>(canvas, "RateBox", AllLanguages::menuRate, AllLanguages::menuNoteRate,
                           AllLanguages::menuButtonRate, "ButtonRateClick");
  out.shareFB = TextBox<MessageShareFB>(canvas, "ShareFBBox", AllLanguages::menuShare,
                                        AllLanguages::menuNoteShare, AllLanguages::menuButtonShare,
                                        "ButtonShareClick");
  out.inviteFB = TextBox<MessageInviteFB>(canvas, "InviteFBBox", AllLanguages::menuInvite,
                                          AllLanguages::menuNoteInvite,
                                          AllLanguages::menuButtonInvite, "ButtonInviteClick");
  return out;
}

}  // namespace content
