/*
 * Builds the new-best page and the mystery box page from numbers in data/results.json. Results
 * reads that file into a cached struct, and both page builders take their places, timings and
 * animators from it. Each builder looks for its page component on the root's MainCamera, sets up
 * that camera, makes the models and templates, and then puts the canvas labels into the page's
 * fields. BuildResultPages starts both, and LoadResultsData only makes sure the data has been
 * read.
 */
#include "ResultPages.h"

#include <cmath>

#include "Controllers.h"
#include "DataReader.h"
#include "LookParts.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "floor/EffectUpScore.h"
#include "pages/ItemBonusInformation.h"
#include "pages/PageHighScore.h"
#include "pages/PageOpenMysteryBox.h"
#include "track/AutoScaleUILabel.h"
#include "track/DisableMe.h"
#include "track/Gradient.h"
#include "track/RotateParticleSpeed.h"
#include "track/RotateQuads.h"
#include "floor/RotateZModels.h"
#include "track/RunEffectPanel.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;
using ui::Place;

namespace {

// Position and Euler angles; the position counts from whatever stage is passed to PageCamera.
struct PageCameraPlace {
  Vector3 at, angles;
};

// One entry of the rewards list. The three values pass unchanged to the model's
// ItemBonusInformation, and the name only ends the template's name.
struct RewardEntry {
  std::string name;
  int codeItem = 0, indexInfo = 0;
  engine::Vector2 valueItem;
};

// data/results.json, read once per text of the file.
struct ResultsData {
  // The two hero points and the camera are relative to stage, so moving the whole page means
  // changing stage alone. The hero's angle is used as it stands.
  struct {
    Vector3 stage, pointBeginHero, pointShowHero, angleBeginHero;
    float speedMove = 0;
    PageCameraPlace camera;
    int countSteps = 0;
  } highScore;
  struct {
    // These places have no stage to add: the camera and the reward holder use them as world
    // positions.
    PageCameraPlace camera;
    Vector3 box, reward;
    float timeCreateItem = 0;
    std::vector<RewardEntry> rewards;
  } openBox;
  ControllerMap controllers;
};

PageCameraPlace ReadCamera(const DataNode& page) {
  const DataNode camera = page.Object("camera");
  return {Required<Vector3>(camera, "at"), Required<Vector3>(camera, "angles")};
}

// Fields are read with Required, so leaving one out of the file is not an accepted way to ask for
// a default. A new field needs its entry in the file as well.
ResultsData ReadResultsData(const DataNode& doc) {
  ResultsData d;
  const DataNode high = doc.Object("highScore");
  d.highScore.stage = Required<Vector3>(high, "stage");
  d.highScore.pointBeginHero = Required<Vector3>(high, "pointBeginHero");
  d.highScore.pointShowHero = Required<Vector3>(high, "pointShowHero");
  d.highScore.angleBeginHero = Required<Vector3>(high, "angleBeginHero");
  d.highScore.speedMove = Required<float>(high, "speedMove");
  d.highScore.camera = ReadCamera(high);
  d.highScore.countSteps = Required<int>(high, "countSteps");
  const DataNode box = doc.Object("openBox");
  d.openBox.camera = ReadCamera(box);
  d.openBox.box = Required<Vector3>(box, "box");
  d.openBox.reward = Required<Vector3>(box, "reward");
  d.openBox.timeCreateItem = Required<float>(box, "timeCreateItem");
  // The file's order is kept, and it matters: a reward's position in this list later picks its
  // model.
  for (const DataNode& reward : box.Each("rewards"))
    d.openBox.rewards.push_back(
        {Required<std::string>(reward, "name"), Required<int>(reward, "codeItem"),
         Required<int>(reward, "indexInfo"), Required<engine::Vector2>(reward, "valueItem")});
  d.controllers = ReadControllers(doc);
  return d;
}

// Keeps one parsed copy and reads again when the data generation has changed. The reference points
// at that one static copy, so a later reload replaces the contents under anyone who still holds
// it.
const ResultsData& Results() {
  static ResultsData data;
  static int generation = -1;
  if (generation != DataGeneration()) {
    data = ReadResultsData(DataDocument("results.json"));
    // Noted only after the read has finished, so if reading throws, the next call tries again
    // instead of serving half a result.
    generation = DataGeneration();
  }
  return data;
}

// An animator controller of data/results.json by name, added to `object`.
void AddResultAnimator(GameObject& object, const std::string& controller) {
  // A name that is not in the data is logged, and the object is left without an animator; the page
  // is still built.
  const ControllerMap& all = Results().controllers;
  auto it = all.find(controller);
  if (it == all.end()) {
    engine::Log::Error("content: no results controller '" + controller + "'");
    return;
  }
  object.AddComponent<engine::Animator>()->controller = it->second;
}

// A page's camera on its "MainCamera", placed relative to the page's stage.
void PageCamera(GameObject& camera, Vector3 stage, const PageCameraPlace& place, Color background) {
  // The sum is a world position, whatever the camera's parent. A stage of zero makes the data's
  // place the final one.
  camera.transform().SetPosition(stage + place.at);
  camera.transform().SetEulerAngles(place.angles);
  auto* view = camera.AddComponent<engine::Camera>();
  view->SetClearFlags(engine::CameraClear::SolidColor);
  view->SetBackgroundColor(background);
}

// A tap anywhere on the page, behind its labels.
void TapArea(GameObject* canvas, engine::Component& page, const std::string& method) {
  // Add it before the page's labels, so that it lies behind them. The image is fully clear but
  // still takes the taps for the button on it.
  auto* area = ui::Image(canvas, "TapArea", Place::Fill(), Color(0, 0, 0, 0));
  area->gameObject().AddComponent<engine::ui::Button>()->onClick.Add(page, method);
}

engine::ui::Text* PageLabel(GameObject* canvas, const std::string& name, const Place& place,
                            int size, Color color) {
  // Raycasts are turned off so that a tap on the words falls through to the tap area.
  engine::ui::Text* label = ui::Label(canvas, name, place, "", size, color);
  label->SetRaycastTarget(false);
  return label;
}

// ---- the new best ----

void BuildStage(engine::World& w, GameObject& root, Vector3 stage) {
  // The set hangs under the page's root, yet is placed in world coordinates, the same ones the
  // camera and hero points use.
  GameObject* set = w.CreateObject("Stage", &root);
  set->transform().SetPosition(stage);
  GameObject* floor = look::Shape(w, set, "Floor", MeshKind::Cylinder, {0, -0.1f, 0}, {7, 0.1f, 7},
                                  look::Paint("StageFloor", palette::kPanel));
  // The hero copy's shadow looks for ground on the track's layer.
  floor->SetLayer(engine::Layers::NameToLayer("PXR-Terrain"));
  // The size is measured before the floor's own scale. With a scale of 7, 0.1, 7 it spans 9.8 by
  // 0.2 by 9.8, a little wider than the visible disc.
  floor->AddComponent<engine::BoxCollider>()->SetSize({1.4f, 2, 1.4f});
  look::Shape(w, set, "Rim", MeshKind::Cylinder, {0, -0.16f, 0}, {7.4f, 0.08f, 7.4f},
              look::Paint("StageRim", palette::kGold, engine::ShaderKind::Unlit));
  // Speed streaks behind the hero, turned to the screen's shape.
  GameObject* streaks = w.CreateObject("ParSpeedLines", set);
  streaks->transform().SetLocalPosition({0, 2.2f, 6});
  streaks->AddComponent<RotateParticleSpeed>();
  auto streak = look::Paint("Streak", Color(1, 1, 1, 0.35f), engine::ShaderKind::Unlit);
  streak->SetBlendMode(engine::BlendMode::Transparent);
  // Nine streaks run from x = -3.2 to 3.2 in steps of 0.8. Multiplying by 5 and taking the rest by
  // 7 scatters the heights without random numbers: i = 0, 1, 2 give 0, 5, 3, so y is -1.6, 0.65
  // and -0.25. The lengths repeat as 2.5, 2.9 and 3.3.
  for (int i = 0; i < 9; ++i) {
    const float f = static_cast<float>(i);
    look::Shape(w, streaks, "Streak", MeshKind::Box,
                {-3.2f + 0.8f * f, -1.6f + 0.45f * static_cast<float>((i * 5) % 7), 0},
                {0.06f, 0.06f, 2.5f + 0.4f * static_cast<float>(i % 3)}, streak);
  }
}

// Needs a MainCamera under the root with PageHighScore already on it. If either is absent it
// returns before anything is created.
void BuildHighScore(engine::World& w, GameObject& root) {
  GameObject* camera = root.Find("MainCamera");
  auto* page = camera ? camera->GetComponent<PageHighScore>() : nullptr;
  if (!page) return;
  const auto& data = Results().highScore;
  const Vector3 stage = data.stage;
  PageCamera(*camera, stage, data.camera, palette::kNight);
  BuildStage(w, root, stage);
  // Both points are moved to the stage here, so the page gets world positions and need not know
  // where the stage is.
  page->pointBeginHero = stage + data.pointBeginHero;
  page->pointShowHero = stage + data.pointShowHero;
  page->angleBeginHero = data.angleBeginHero;
  page->speedMove = data.speedMove;

  GameObject* canvas = ui::Canvas(w, "CanvasHighScore", 5, &root);
  TapArea(canvas, *page, "TapToContinue");
  page->textTitleHighScore = PageLabel(canvas, "TextTitleHighScore",
                                       Place::At({0.5f, 0.86f}, {460, 80}), 50, Color::White());
  auto* shine = page->textTitleHighScore->gameObject().AddComponent<Gradient>();
  shine->StartColor = Color32::From(palette::kGold);
  shine->EndColor = Color32::From(palette::kBarStart);
  page->textHighScore =
      PageLabel(canvas, "TextHighScore", Place::At({0.5f, 0.74f}, {460, 100}), 76, palette::kText);
  auto* count = page->textHighScore->gameObject().AddComponent<EffectUpScore>();
  // The page's timeEffect comes from the file's countSteps, a whole number, so the count is tuned
  // there.
  count->timeEffect = data.countSteps;
  page->textTapToContinue = PageLabel(canvas, "TextTapToContinue",
                                      Place::At({0.5f, 0.1f}, {440, 50}), 30, palette::kText);
}

// ---- the mystery boxes ----

GameObject* BoxTemplate(engine::World& w, Vector3 at) {
  // The place is stored on the template itself, so the box, the aura and the burst agree as long
  // as they are given the same point.
  GameObject* t = w.CreateTemplate("MysteryBox");
  t->transform().SetLocalPosition(at);
  auto purple = look::Paint("BoxBody", Color::Bytes(138, 60, 200));
  auto gold = look::Paint("BoxBand", palette::kGold);
  look::Shape(w, t, "Body", MeshKind::Box, {0, 0, 0}, {1.2f, 1.0f, 1.2f}, purple);
  // Slightly wider than the body, 1.24 against 1.2, so the band stands out by 0.02 on each side
  // and its faces do not flicker against the body's.
  look::Shape(w, t, "Band", MeshKind::Box, {0, 0, 0}, {1.24f, 0.2f, 1.24f}, gold);
  // Top and knot hang under one object, so the lid can move as a whole. Its centre at 0.62 less
  // half its 0.26 height puts its underside at 0.49, just inside the body's top at 0.5, and no gap
  // shows.
  GameObject* lid = w.CreateObject("Lid", t);
  lid->transform().SetLocalPosition({0, 0.62f, 0});
  look::Shape(w, lid, "Top", MeshKind::Box, {0, 0, 0}, {1.36f, 0.26f, 1.36f}, purple);
  look::Shape(w, lid, "Knot", MeshKind::Sphere, {0, 0.22f, 0}, {0.36f, 0.26f, 0.36f}, gold);
  AddResultAnimator(*t, "MysteryBoxOpen");
  return t;
}

GameObject* AuraTemplate(engine::World& w, Vector3 at) {
  GameObject* t = w.CreateTemplate("EffectAura");
  // Set 1.2 further back than the box, so the rays appear behind it.
  t->transform().SetLocalPosition(at + Vector3{0, 0, 1.2f});
  auto glow = look::Paint("Aura", Color(1, 0.86f, 0.35f, 0.45f), engine::ShaderKind::Unlit);
  glow->SetBlendMode(engine::BlendMode::Transparent);
  GameObject* rays = w.CreateObject("Rays", t);
  // The spin works on this child while the animator below sits on the root, so the two do not
  // write to the same transform.
  rays->AddComponent<RotateQuads>()->speedRotate = 40;
  // Each bar passes through the centre and so shows on both sides. Six bars turned by 0 to 150
  // degrees in steps of 30 make twelve even rays.
  for (int i = 0; i < 6; ++i) {
    GameObject* ray =
        look::Shape(w, rays, "Ray", MeshKind::Box, {0, 0, 0}, {0.35f, 5, 0.02f}, glow);
    ray->transform().SetLocalEulerAngles({0, 0, 30.0f * static_cast<float>(i)});
  }
  AddResultAnimator(*t, "AuraOpen");
  return t;
}

GameObject* BurstTemplate(engine::World& w, Vector3 at) {
  GameObject* t = w.CreateTemplate("EffectExplosion");
  auto spark = look::Paint("Spark", Color(1, 0.95f, 0.6f, 0.9f), engine::ShaderKind::Unlit);
  spark->SetBlendMode(engine::BlendMode::Transparent);
  for (int i = 0; i < 8; ++i) {
    // An eighth of a turn in radians, so eight sparks close the circle at radius 0.5. For i = 2
    // the angle is a quarter turn and the spark sits 0.5 straight above the centre.
    const float a = 0.785398f * static_cast<float>(i);
    // Here the box's place goes into every spark and the root stays at the origin, unlike the box
    // and the aura. The -0.4 brings the sparks forward of the box's centre.
    look::Shape(w, t, "Spark", MeshKind::Sphere,
                at + Vector3{std::cos(a) * 0.5f, std::sin(a) * 0.5f, -0.4f}, {0.18f, 0.18f, 0.18f},
                spark);
  }
  AddResultAnimator(*t, "BoxBurst");
  t->AddComponent<RunEffectPanel>();  // opens and goes by itself
  t->AddComponent<DisableMe>();       // the clip's end hides it
  return t;
}

// The five reward models, in the order of the draw.
GameObject* RewardModel(engine::World& w, const RewardEntry& entry, int index) {
  // The index is the reward's position in the data and picks the shape, while codeItem and the
  // rest come from the entry itself. Reordering the file without the page's enum would give a
  // reward another one's model.
  GameObject* t = w.CreateTemplate("ItemBonus" + entry.name);
  auto* info = t->AddComponent<ItemBonusInformation>();
  info->codeItem = entry.codeItem;
  info->indexInfo = entry.indexInfo;
  info->valueItem = entry.valueItem;
  auto gold = look::Paint("RewardGold", palette::kGold);
  switch (index) {
    case PageOpenMysteryBox::coins:
      // A small leaning pile: x alternates between 0 and 0.1 while y climbs by 0.16, from -0.3 for
      // the first coin to 0.18 for the fourth.
      for (int i = 0; i < 4; ++i)
        look::Shape(w, t, "Coin", MeshKind::Cylinder,
                    {0.1f * static_cast<float>(i % 2), -0.3f + 0.16f * static_cast<float>(i), 0},
                    {0.8f, 0.07f, 0.8f}, gold);
      break;
    case PageOpenMysteryBox::keys: {
      auto blue = look::Paint("RewardKey", Color::Bytes(80, 170, 255));
      // A cylinder stands upright by default, so it is turned about x to show its round face.
      look::Shape(w, t, "Bow", MeshKind::Cylinder, {0, 0.35f, 0}, {0.6f, 0.12f, 0.6f}, blue)
          ->transform()
          .SetLocalEulerAngles({90, 0, 0});
      look::Shape(w, t, "Shaft", MeshKind::Box, {0, -0.2f, 0}, {0.14f, 0.9f, 0.14f}, blue);
      look::Shape(w, t, "Bit", MeshKind::Box, {0.14f, -0.5f, 0}, {0.22f, 0.16f, 0.14f}, blue);
      break;
    }
    case PageOpenMysteryBox::hoverboards: {
      // Tilt and spin go on a child, which leaves the template's root free for whoever places the
      // reward.
      GameObject* board = w.CreateObject("Board", t);
      board->transform().SetLocalEulerAngles({0, 0, 20});
      board->AddComponent<RotateZModels>()->startStatus = true;
      look::Shape(w, board, "Deck", MeshKind::Capsule, {0, 0, 0}, {0.5f, 1.0f, 0.12f},
                  look::Paint("RewardBoard", palette::kRed));
      // The deck is 0.12 thick, so at -0.07 the stripe lies on its front face and is not buried
      // inside it.
      look::Shape(w, board, "Stripe", MeshKind::Box, {0, 0, -0.07f}, {0.12f, 1.4f, 0.02f}, gold);
      break;
    }
    case PageOpenMysteryBox::headstarts: {
      auto hull = look::Paint("RewardRocket", Color::Bytes(235, 235, 240));
      look::Shape(w, t, "Hull", MeshKind::Capsule, {0, 0, 0}, {0.4f, 0.6f, 0.4f}, hull);
      look::Shape(w, t, "Flame", MeshKind::Sphere, {0, -0.65f, 0}, {0.26f, 0.4f, 0.26f},
                  look::Paint("RewardFlame", palette::kBarStart, engine::ShaderKind::Unlit));
      break;
    }
    // Any index without its own case ends here, so extra entries in the data also show this model.
    // The box turned by 45 degrees reads as a diamond, with the core set forward.
    default:
      look::Shape(w, t, "Star", MeshKind::Box, {0, 0, 0}, {0.7f, 0.7f, 0.2f},
                  look::Paint("RewardBooster", palette::kGreen))
          ->transform()
          .SetLocalEulerAngles({0, 0, 45});
      look::Shape(w, t, "Core", MeshKind::Sphere, {0, 0, -0.1f}, {0.4f, 0.4f, 0.2f}, gold);
      break;
  }
  return t;
}

// The reward's title on a plate that grows with it.
engine::ui::Text* TitlePlate(GameObject* canvas) {
  // The plate comes before the title so that it lies behind the letters, and because the scaling
  // component on the title needs its rectangle.
  auto* plate = ui::Image(canvas, "PlateTitleItem", Place::At({0.5f, 0.3f}, {100, 56}),
                          Color(0, 0, 0, 0.45f));
  plate->SetRaycastTarget(false);
  engine::ui::Text* title =
      PageLabel(canvas, "TextTitleItem", Place::At({0.5f, 0.3f}, {80, 56}), 34, palette::kGold);
  auto* grow = title->gameObject().AddComponent<AutoScaleUILabel>();
  grow->background = plate->GetComponent<engine::ui::RectTransform>();
  grow->widthStart = 40;
  grow->widthPerUnit = 19;
  return title;
}

// A total at the top: a badge in the total's colour and the number beside it.
void Counter(GameObject* canvas, const std::string& name, float x, TextRef& label, Color color) {
  // The badge reaches from -57 to -31 around x and the number from -31 to 59, so they meet without
  // overlapping. The label goes straight into the page's field through the reference.
  ui::Image(canvas, "Icon" + name, Place::At({x, 0.93f}, {26, 26}, {-44, 0}), color)
      ->SetRaycastTarget(false);
  label = PageLabel(canvas, name, Place::At({x, 0.93f}, {90, 40}, {14, 0}), 30, color);
}

// Works under the same condition as BuildHighScore: without a MainCamera that carries
// PageOpenMysteryBox, nothing is built.
void BuildOpenBox(engine::World& w, GameObject& root) {
  GameObject* camera = root.Find("MainCamera");
  auto* page = camera ? camera->GetComponent<PageOpenMysteryBox>() : nullptr;
  if (!page) return;
  const auto& data = Results().openBox;
  PageCamera(*camera, {0, 0, 0}, data.camera, Color::Bytes(40, 22, 70));
  const Vector3 boxAt = data.box;
  // All three get the same point, so the glow and the burst stay centred on the box when the data
  // moves it.
  page->mysteryBox = BoxTemplate(w, boxAt);
  page->effectAura = AuraTemplate(w, boxAt);
  page->effectExplosion = BurstTemplate(w, boxAt);
  page->timeCreateItem = data.timeCreateItem;
  // The page's own backdrop: the city stands at the scene's root, far behind.
  look::Shape(w, &root, "Backdrop", MeshKind::Box, {0, 4, 12}, {60, 40, 0.2f},
              look::Paint("BoxBackdrop", Color::Bytes(52, 28, 88)));
  GameObject* holder = w.CreateObject("ContainItemBonus", &root);
  // A world position, set after the holder has its parent, so the root's own place does not shift
  // it. The show animation runs on this holder and not on the reward models.
  holder->transform().SetPosition(data.reward);
  AddResultAnimator(*holder, "ItemBonusShow");
  page->containItemBonus = holder;
  int index = 0;
  // Counts along with the list, so an entry's place in listItemBonus equals the index its model
  // was built for.
  for (const RewardEntry& reward : data.rewards)
    page->listItemBonus.emplace_back(RewardModel(w, reward, index++));

  GameObject* canvas = ui::Canvas(w, "CanvasOpenBox", 5, &root);
  TapArea(canvas, *page, "TapScene");
  Counter(canvas, "TextKey", 0.2f, page->textKey, Color::Bytes(120, 200, 255));
  Counter(canvas, "TextCoin", 0.5f, page->textCoin, palette::kGold);
  Counter(canvas, "TextBox", 0.8f, page->textBox, Color::Bytes(200, 140, 255));
  page->textTitleItem = TitlePlate(canvas);
  page->textNoteItem =
      PageLabel(canvas, "TextNoteItem", Place::At({0.5f, 0.23f}, {440, 60}), 22, palette::kText);
  page->textStatus =
      PageLabel(canvas, "TextStatus", Place::At({0.5f, 0.1f}, {440, 50}), 30, palette::kText);
}

}  // namespace

// Calling this early brings the reading, and errors in the file, ahead of the moment the pages are
// built.
void LoadResultsData() {
  Results();
}

// Each root is looked up on its own, so a world with just one of the pages still gets that one.
void BuildResultPages(engine::World& w) {
  if (GameObject* root = w.Find("ContainHighScore")) BuildHighScore(w, *root);
  if (GameObject* root = w.Find("ContainOpenBox")) BuildOpenBox(w, *root);
}

}  // namespace content
