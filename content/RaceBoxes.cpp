/*
 * Lays out the online race in two stages. BuildRaceBoxes makes four closed boxes on the canvas,
 * each with its controller, buttons and back key, and returns them in a RaceBoxes. BuildRaceScene
 * then takes that struct, creates the race manager with its sender templates and live camera, and
 * fills the rival panel, the result text and the result stage. The second stage reads and sets
 * pointers in Modules, so the panels it fills must be registered there before it runs.
 */
#include "RaceBoxes.h"

#include "BoxBuild.h"
#include "Controllers.h"
#include "Icons.h"
#include "LookParts.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "floor/ButtonStatus.h"
#include "floor/CloseOnBack.h"
#include "floor/TextLoading.h"
#include "online/ButtonRoom.h"
#include "online/ColorBGWinLose.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MessageResultOnline.h"
#include "online/MessageRoom.h"
#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "roof/PageMainGame.h"
#include "track/Gradient.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::Place;

namespace {

// The live picture's size in pixels: small, so that ten a second stay light on a phone's link.
constexpr int kLiveWidth = 60, kLiveHeight = 80;

// The label starts out empty and gets its words from the language key through Localized, so the
// key is the one place to change a title.
engine::ui::Text* Title(GameObject* panel, const AllLanguages::Texts& key, float width) {
  return ui::Localized(ui::Label(panel, "TextTitle", Place::At({0.5f, 1}, {width, 56}, {0, -40}),
                                 "", 32, palette::kGold),
                       key);
}

// Anchor and pivot are both the top right corner, so the button stays 12 in from both edges
// whatever the panel's size.
void CloseButton(GameObject* panel, engine::Component* target, const char* method) {
  ui::TextButton(panel, "ButtonClose", {{1, 1}, {1, 1}, {52, 52}, {-12, -12}, {1, 1}},
                 palette::kRed, "X", 28, target, method);
}

// Give it the method of the box's own closing button, so that the key and the button leave by the
// same path. The method is found by name, so the string must follow a rename.
void BackKey(GameObject& box, engine::Component* target, const char* method) {
  auto* back = box.AddComponent<CloseOnBack>();
  back->target = target;
  back->method = method;
}

// TextLoading sits on the label's own object, so callers that keep that object can switch the text
// and its component on or off together.
engine::ui::Text* LoadingLabel(GameObject* parent, const std::string& name, const Place& place) {
  engine::ui::Text* label = ui::Label(parent, name, place, "Loading", 26);
  label->gameObject().AddComponent<TextLoading>()->textLoading = label;
  return label;
}

// The image is the field's background and carries the InputField; the typed text and the hint are
// its children. Both children fill the same rectangle, 16 narrower than the field, so the hint
// stands exactly where typing begins. Input stops at 16 characters.
engine::ui::InputField* Entry(GameObject* parent, const std::string& name, const Place& place,
                              const std::string& hint) {
  engine::ui::Image* back = ui::Image(parent, name, place, Color::White());
  auto* field = back->gameObject().AddComponent<engine::ui::InputField>();
  field->SetCharacterLimit(16);
  engine::ui::Text* text = ui::Label(&back->gameObject(), "Text", {{0, 0}, {1, 1}, {-16, 0}}, "",
                                     24, palette::kNight, engine::ui::TextAnchor::MiddleLeft);
  engine::ui::Text* shown =
      ui::Label(&back->gameObject(), "Placeholder", {{0, 0}, {1, 1}, {-16, 0}}, hint, 24,
                Color(0.45f, 0.45f, 0.5f, 1), engine::ui::TextAnchor::MiddleLeft);
  // The field can be told of its two texts only now, since they are created as children of the
  // object it lives on.
  field->SetTextComponent(text);
  field->SetPlaceholder(shown);
  return field;
}

GameObject* BuildFindOpponents(GameObject& canvas, PageMainGame& page) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "FindOpponentsBox", {{420, 420}}, &panel);
  auto* find = box->AddComponent<MessageFindOpponent>();
  BackKey(*box, find, "ButtonCloseBox");
  Title(panel, AllLanguages::menuFindOpponents, 340);
  CloseButton(panel, find, "ButtonCloseBox");
  // Each entry pairs a picture's name and side with the member of MessageFindOpponent that keeps
  // it, so one body builds both: x = -110 for the player, 110 for the rival. Both show the stock
  // avatar at first.
  for (auto [name, x, field] :
       {std::tuple{"MyAvatar", -110.0f, &MessageFindOpponent::myAvatar},
        std::tuple{"EnemyAvatar", 110.0f, &MessageFindOpponent::enemyAvatar}}) {
    engine::ui::Image* avatar =
        ui::Image(panel, name, Place::At({0.5f, 0.5f}, {120, 120}, {x, 20}), Color::White());
    avatar->SetSprite(icons::Get(icons::Icon::avatar));
    find->*field = avatar;
  }
  ui::Label(panel, "TextVersus", Place::At({0.5f, 0.5f}, {80, 60}, {0, 20}), "VS", 36,
            palette::kGold);
  engine::ui::Text* searching =
      LoadingLabel(panel, "IconLoading", Place::At({0.5f, 0.5f}, {300, 40}, {0, -80}));
  // The object is kept and not the text, so hiding the label also stops what runs on it.
  find->iconLoading = &searching->gameObject();
  find->numLoading =
      ui::Label(panel, "NumLoading", Place::At({0.5f, 0.5f}, {120, 60}, {0, -80}), "3", 48);
  // The number stands on the same spot as the loading text, 80 below the centre, so only one of
  // them may be active at a time. The loading text is the one that starts visible.
  find->numLoading->gameObject().SetActive(false);
  // This button calls the page and not the find box, unlike the others here, so the page decides
  // how the lobby opens.
  ui::TextButton(panel, "ButtonRooms", Place::At({0.5f, 0}, {220, 56}, {0, 48}), palette::kBlue,
                 "ROOMS", 24, &page, "ButtonNetworkClick");
  return box;
}

// A template of the room list's rows: the fill of the room and its name; pressing it joins.
GameObject* RoomRow(GameObject* list) {
  // The row is tied to the list's top edge by its pivot, stretches with the list's width less 8,
  // and is 48 high. Rows can therefore be stacked by moving them down from the top.
  engine::ui::Image* row =
      ui::Image(list, "Item", {{0, 1}, {1, 1}, {-8, 48}, {0, 0}, {0.5f, 1}}, Color::White());
  auto* button = row->gameObject().AddComponent<engine::ui::Button>();
  auto* join = row->gameObject().AddComponent<ButtonRoom>();
  // The click goes to the ButtonRoom on the row itself, so each row can act for its own room.
  button->onClick.Add(*join, "ClickButton");
  // Both labels ignore raycasts, so a press on the text still reaches the row's button.
  ui::Label(&row->gameObject(), "Name", Place::Corner({0, 0.5f}, {260, 40}, {12, 0}), "", 22,
            palette::kNight, engine::ui::TextAnchor::MiddleLeft)
      ->SetRaycastTarget(false);
  ui::Label(&row->gameObject(), "Member", Place::Corner({1, 0.5f}, {80, 40}, {-12, 0}), "0/2", 22,
            palette::kNight, engine::ui::TextAnchor::MiddleRight)
      ->SetRaycastTarget(false);
  return &row->gameObject();
}

GameObject* BuildNetwork(GameObject& canvas) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "NetworkBox", {{460, 700}}, &panel);
  auto* lobby = box->AddComponent<MessageNetwork>();
  BackKey(*box, lobby, "ButtonCloseBox");
  Title(panel, AllLanguages::menuOnline, 340);
  CloseButton(panel, lobby, "ButtonCloseBox");
  // The two tab buttons are 200 wide with centres at -104 and 104, which leaves a gap of 8 in the
  // middle.
  ui::TextButton(panel, "ButtonNetwork", Place::At({0.5f, 1}, {200, 48}, {-104, -100}),
                 palette::kBlue, "ROOMS", 22, lobby, "ButtonNetwork");
  ui::TextButton(panel, "ButtonRanking", Place::At({0.5f, 1}, {200, 48}, {104, -100}),
                 palette::kBlue, ui::Tr(AllLanguages::topTopMultiplayer), 18, lobby,
                 "ButtonRanking");

  // The rooms and the ranking use the same rectangle, so just one may be active. Taking 140 off
  // the height and moving the centre down by 70 takes it all from the top, where the title and
  // tabs are: in a 700 high box the panel is 560 high and still reaches the bottom.
  GameObject* rooms = ui::Panel(panel, "PanelNetwork", {{0, 0}, {1, 1}, {0, -140}, {0, -70}});
  lobby->panelNetwork = rooms;
  lobby->inputNamePlay =
      Entry(rooms, "InputNamePlay", Place::At({0.5f, 1}, {400, 50}, {0, -30}), "Your name");
  lobby->inputNameRoom =
      Entry(rooms, "InputNameRoom", Place::At({0.5f, 1}, {400, 50}, {0, -90}), "Room name");
  // Two buttons 196 wide at -102 and 102 span -200 to 200, in line with the 400 wide entries above
  // them.
  ui::TextButton(rooms, "ButtonCreateRoom", Place::At({0.5f, 1}, {196, 52}, {-102, -152}),
                 palette::kGreen, "CREATE", 22, lobby, "ButtonCreateRoom");
  ui::TextButton(rooms, "ButtonJoinRandom", Place::At({0.5f, 1}, {196, 52}, {102, -152}),
                 palette::kGreen, "RANDOM", 22, lobby, "ButtonJoinRandom");
  // The height shrinks by 200 and the centre drops by 90, so the list starts 190 below the panel's
  // top and ends 10 above its foot. The buttons above end at 178, which leaves 12 between them.
  GameObject* full = ui::Panel(rooms, "ContentFullA", {{0, 0}, {1, 1}, {-20, -200}, {0, -90}});
  lobby->contentFullA = full;
  GameObject* list = ui::Panel(full, "ContentListRoom", Place::Fill());
  lobby->contentListRoom = list;
  // The returned row is not needed here: it stays in the list as its first child.
  RoomRow(list);
  lobby->loadingTextA =
      &LoadingLabel(rooms, "LoadingTextA", Place::At({0.5f, 0.3f}, {300, 50}))->gameObject();

  GameObject* ranking = ui::Panel(panel, "PanelRanking", {{0, 0}, {1, 1}, {0, -140}, {0, -70}});
  lobby->panelRanking = ranking;
  lobby->contentFullB = ui::Panel(ranking, "ContentFullB", Place::Fill());
  lobby->loadingTextB =
      &LoadingLabel(ranking, "LoadingTextB", Place::At({0.5f, 0.6f}, {300, 50}))->gameObject();
  // The template is looked up by name, so ListTopMultiplayer must have been created before the
  // lobby is built.
  lobby->listTempMultiPlayer = canvas.world().FindTemplate("ListTopMultiplayer");
  // Hidden only after its children and the lobby's fields are set, which leaves the rooms as the
  // first tab shown.
  ranking->SetActive(false);

  // Added after both tab panels so that the message lies over whichever is showing. It starts
  // hidden, and the lobby holds both the strip and its text.
  engine::ui::Image* strip = ui::Image(
      panel, "QuickMessageBox", Place::At({0.5f, 0}, {440, 90}, {0, 60}), Color(0, 0, 0, 0.8f));
  lobby->textContentMessage =
      ui::Label(&strip->gameObject(), "TextContentMessage", Place::Fill(), "", 20);
  lobby->textContentMessage->SetFont(AllLanguages::FontB());
  lobby->quickMessageBox = &strip->gameObject();
  strip->gameObject().SetActive(false);
  return box;
}

// Makes one of the room's two buttons along the foot, with x as its distance from the middle. It
// begins disabled, so something must enable it before it is of use.
engine::ui::Button* StatusButton(GameObject* panel, const char* name, float x, Color color,
                                 const char* text, MessageRoom* room, const char* method) {
  engine::ui::Button* button = ui::TextButton(panel, name, Place::At({0.5f, 0}, {170, 56}, {x, 56}),
                                              color, text, 24, room, method);
  ui::AddButtonStatus(button)->Disable();
  return button;
}

GameObject* BuildRoom(GameObject& canvas) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "RoomBox", {{420, 340}}, &panel);
  auto* room = box->AddComponent<MessageRoom>();
  BackKey(*box, room, "ButtonClose");
  // Made with Label and not with Title, because no language key belongs to it: the text is set
  // through textTitleMessage.
  room->textTitleMessage = ui::Label(panel, "TextTitle", Place::At({0.5f, 1}, {340, 56}, {0, -40}),
                                     "", 30, palette::kGold);
  CloseButton(panel, room, "ButtonClose");
  ui::Localized(ui::Label(panel, "TextVersus", Place::At({0.5f, 0.5f}, {360, 36}, {0, 44}), "", 22),
                AllLanguages::menuCompititor);
  room->nameCompetitor = ui::Label(panel, "NameCompetitor",
                                   Place::At({0.5f, 0.5f}, {360, 50}, {0, 4}), "COMPETITOR", 30);
  // The room keeps the buttons' objects, not the Button components, so it can reach everything on
  // them, the status component included.
  room->butKick = &StatusButton(panel, "ButtonKick", -95, palette::kRed, "KICK", room, "ButtonKick")
                       ->gameObject();
  room->butStart =
      &StatusButton(panel, "ButtonStart", 95, palette::kGreen, "START", room, "ButtonStart")
           ->gameObject();
  return box;
}

GameObject* BuildResult(GameObject& canvas) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "ResultOnlineBox", {{320, 110}}, &panel);
  // The lookup is checked, so a box without a shade is left as it is.
  if (GameObject* shade = box->Find("Shade")) shade->SetActive(false);  // the stage shows behind
  // The panel moves 260 below the centre to leave the middle of the screen to the result.
  panel->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0, -260});
  auto* result = box->AddComponent<MessageResultOnline>();
  result->textButton = ui::ButtonLabel(
      ui::TextButton(panel, "ButtonOkay", Place::At({0.5f, 0.5f}, {260, 70}), palette::kGreen,
                     ui::Tr(AllLanguages::playBonusButton), 30, result, "ButtonOkayClick"));
  // This box has no X button, so the back key does what the okay button does.
  BackKey(*box, result, "ButtonOkayClick");
  return box;
}

// Fills the small panel about the rival. The moving parts go to RunEffectViewEnemy, while the live
// picture goes to the manager, so both must exist for the panel to be complete.
void FillViewEnemy(GameObject& panelView, NetworkMagnager& manager) {
  auto* effect = panelView.AddComponent<RunEffectViewEnemy>();
  effect->myAni = AddAnimator(panelView, "ViewEnemy");
  panelView.GetComponent<engine::ui::RectTransform>()->SetSizeDelta({210, 124});
  engine::ui::Image* avatar =
      ui::Image(&panelView, "Avatar", Place::Corner({0, 0.5f}, {64, 64}, {10, 0}), Color::White());
  avatar->SetSprite(icons::Get(icons::Icon::avatar));
  effect->avatarEnemy = avatar;
  // The frame's 84 by 112 has the same shape as the 60 by 80 live picture, 0.75 wide for 1 high,
  // so the picture is scaled without being stretched.
  GameObject* frame = &ui::Image(&panelView, "FrameLive",
                                 Place::Corner({1, 0.5f}, {84, 112}, {-6, 0}), palette::kNight)
                           ->gameObject();
  effect->imageLoading = &ui::Label(frame, "ImageLoading", Place::Fill(), "...", 28)->gameObject();
  // The picture is laid over the loading dots and starts fully clear, so the dots show through
  // until it has something to display.
  engine::ui::Image* live = ui::Image(frame, "ImageShowLive", Place::Fill(), palette::kClear);
  live->SetRaycastTarget(false);
  manager.imageShowLive = live;
  GameObject* check = &ui::Image(&panelView, "ImageCheck", Place::Corner({0, 0}, {24, 24}, {52, 8}),
                                 palette::kGreen)
                           ->gameObject();
  check->SetActive(false);
  effect->imageCheck = check;
  // The message covers the whole panel, avatar and picture alike, and is therefore kept inactive
  // at first.
  effect->textMessage = ui::Label(&panelView, "TextMessage", Place::At({0.5f, 0.5f}, {210, 124}),
                                  "", 40, palette::kGold);
  effect->textMessage->gameObject().SetActive(false);
  effect->colorWin = Color(0.3f, 1, 0.3f, 1);
  effect->colorLose = Color(1, 0.3f, 0.3f, 1);
  // Read at build time, so the sound must already be set in Modules.
  effect->audioEffect = Modules::audioShowMessage;
}

void FillTextEffectWinLose(GameObject& panel) {
  AddAnimator(panel, "TextEffectWinLose");
  ui::Image(&panel, "Back", Place::At({0.5f, 0.66f}, {480, 220}), Color(0, 0, 0, 0.35f))
      ->SetRaycastTarget(false);
  GameObject* lines = ui::Panel(&panel, "Lines", Place::At({0.5f, 0.66f}, {480, 220}));
  struct Line {
    const char* name;
    float y;
    int size;
  };
  for (const Line& l :
       {Line{"TextResult", 60, 60}, Line{"TextTitle", -14, 32}, Line{"TextBonus", -64, 32}}) {
    engine::ui::Text* text =
        ui::Label(lines, l.name, Place::At({0.5f, 0.5f}, {460, 70}, {0, l.y}), "", l.size);
    text->SetRaycastTarget(false);
    // Only the line above the middle, TextResult at 60, gets the gradient; the lines at -14 and
    // -64 stay plain. Moving another line above zero would give it one too.
    if (l.y > 0) text->gameObject().AddComponent<Gradient>();
  }
}

// The stage of the result: the hero's win or lose pose in front of the player's view, on a
// backdrop whose colours tell the result.
void FillResultStage(engine::World& w, GameObject& camera) {
  // In front of the camera, facing it.
  GameObject* stage = w.CreateObject("ParentResultOnline", &camera);
  // The stage is the camera's child, so it follows the view, 7.5 ahead and 1.7 below. The half
  // turn reverses its own depth: the backdrop at -1.6 ends up 9.1 from the camera, behind the
  // hero.
  stage->transform().SetLocalPosition({0, -1.7f, 7.5f});
  stage->transform().SetLocalEulerAngles({0, 180, 0});
  Modules::parentResultOnline = stage;
  auto* colors = stage->AddComponent<ColorBGWinLose>();
  // ColorBGWinLose is handed the very paints that the backdrop and glow are built with, and a pair
  // of win and lose colours for each. Set them before the shapes below, which take them from its
  // fields.
  colors->matBackground =
      look::Paint("ResultBackground", palette::kNight, engine::ShaderKind::Unlit);
  colors->matGlow = look::Paint("ResultGlow", palette::kGold, engine::ShaderKind::Unlit);
  colors->winBackground = Color(0.1f, 0.45f, 0.2f, 1);
  colors->loseBackground = Color(0.45f, 0.1f, 0.1f, 1);
  colors->winGlow = Color(0.9f, 1, 0.4f, 1);
  colors->loseGlow = Color(1, 0.4f, 0.3f, 1);
  look::Shape(w, stage, "Backdrop", engine::MeshKind::Box, {0, 1.2f, -1.6f}, {14, 12, 0.1f},
              colors->matBackground);
  look::Shape(w, stage, "Glow", engine::MeshKind::Cylinder, {0, -0.05f, 0}, {2.2f, 0.05f, 2.2f},
              colors->matGlow);
}

}  // namespace

RaceBoxes BuildRaceBoxes(GameObject& canvas, PageMainGame& page) {
  RaceBoxes boxes;
  boxes.findOpponents = BuildFindOpponents(canvas, page);
  boxes.network = BuildNetwork(canvas);
  boxes.room = BuildRoom(canvas);
  boxes.result = BuildResult(canvas);
  return boxes;
}

// Call this after BuildRaceBoxes and once the camera exists. The manager takes three of the boxes;
// the result box is not passed to it.
void BuildRaceScene(engine::World& w, const RaceBoxes& boxes, GameObject& camera) {
  GameObject* object = w.CreateObject("NetworkManager");
  auto* manager = object->AddComponent<NetworkMagnager>();
  manager->messageFindBox = boxes.findOpponents;
  manager->networkBox = boxes.network;
  manager->roomBox = boxes.room;
  // As with the avatars, a member pointer picks the field: the server's and the client's senders
  // are separate templates with the same component.
  for (auto [name, field] : {std::pair{"PreSyncServer", &NetworkMagnager::tranSyncServer},
                             std::pair{"PreSyncClient", &NetworkMagnager::tranSyncClient}}) {
    GameObject* sender = w.CreateTemplate(name);
    sender->AddComponent<SendViewEnemyNew>();
    manager->*field = sender;
  }
  // The live picture: the player's own view, drawn small into a texture.
  GameObject* live = w.CreateObject("CameraRender", &camera);
  // Being a child of the player's camera gives this one its place and direction. Other settings
  // are not inherited; the culling mask is copied below so that both see the same layers.
  auto* render = live->AddComponent<engine::Camera>();
  render->SetClearFlags(engine::CameraClear::SolidColor);
  render->SetBackgroundColor(palette::kSky);
  render->SetDepth(-1);
  // If the given object has no Camera, all layers are drawn instead of reading through a null
  // pointer.
  render->SetCullingMask(camera.GetComponent<engine::Camera>()
                             ? camera.GetComponent<engine::Camera>()->cullingMask()
                             : engine::Layers::kAll);
  render->SetTargetTexture(std::make_shared<engine::Texture>(kLiveWidth, kLiveHeight));
  // Left disabled so that it does not draw along with every frame; whoever needs a picture has to
  // ask for one through cameraRender.
  render->SetEnabled(false);
  manager->cameraRender = render;
  // Either panel may be absent and is then skipped. Without the rival panel the manager's
  // imageShowLive stays unset.
  if (Modules::panelViewEnemy) FillViewEnemy(*Modules::panelViewEnemy, *manager);
  if (Modules::panelTextEffectWinLose) FillTextEffectWinLose(*Modules::panelTextEffectWinLose);
  FillResultStage(w, camera);
  // FillResultStage has just set this pointer, so it needs no check. The stage is hidden only once
  // it is complete.
  Modules::parentResultOnline->SetActive(false);
}

}  // namespace content
