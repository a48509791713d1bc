// The main scene "MainGame": the resource object with the profile loader, the six page roots
// with their "MainCamera" children (the main page's under "CamContent"), the run screen's
// shared objects, the light, the fog and the frame-rate label.
#include "DataReader.h"
#include "HeroContent.h"
#include "HeroDemo.h"
#include "HeroPage.h"
#include "Icons.h"
#include "ItemContent.h"
#include "LanguageAssets.h"
#include "LeaderboardPage.h"
#include "MainPage.h"
#include "MissionBoxes.h"
#include "Palette.h"
#include "ResultPages.h"
#include "SceneStarter.h"
#include "Scenes.h"
#include "ShopPage.h"
#include "Sounds.h"
#include "TrackContent.h"
#include "UiBuild.h"
#include "WorldEffects.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "floor/DebugController.h"
#include "floor/ListResourcesGame.h"
#include "floor/LoadDataGame.h"
#include "online/GetCountryPlayer.h"
#include "online/LoadListEnemy.h"
#include "online/PageAchievement.h"
#include "pages/PageConstructHero.h"
#include "pages/PageHighScore.h"
#include "pages/PageOpenMysteryBox.h"
#include "pages/PageShopItems.h"
#include "platform/AndroidTool.h"
#include "platform/CallNotifications.h"
#include "platform/Recorder.h"
#include "roof/PageMainGame.h"
#include "track/TerrainController.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using ui::Place;

namespace {
// A page root with its "MainCamera" child, which carries the page's controller.
GameObject* PageRoot(engine::World& w, const std::string& name, GameObject*& camera) {
  GameObject* root = w.CreateObject(name);
  camera = w.CreateObject("MainCamera", root);
  return root;
}
}  // namespace

void BuildMainScene(engine::World& w) {
  BuildHeroTemplates(w);
  GameObject* resources = w.CreateObject("ListResources");
  auto* loader = resources->AddComponent<LoadDataGame>();
  loader->listResources = resources;
  resources->AddComponent<LoadListEnemy>();
  resources->AddComponent<GetCountryPlayer>();
  auto* assets = resources->AddComponent<ListResourcesGame>();
  InstallLanguageAssets(*assets);
  InstallSounds(*assets, *resources);
  assets->iconAvatarNull = icons::Get(icons::Icon::avatar);
  // After the profile loader: the reminder is written in the player's language.
  resources->AddComponent<Recorder>();
  // The advert bridge is there from the start, so the first advert asked for during a run adds
  // no object to the scene.
  AndroidTool::single();
  auto* reminder = resources->AddComponent<CallNotifications>();
  for (const DataNode& day : DataDocument("reminders.json").Each("dayOfWeek"))
    reminder->dayOfWeek.push_back({Required<std::string>(day, "dayName"),
                                   Required<bool>(day, "alowRemind"),
                                   Required<std::string>(day, "time")});

  engine::RenderSettings& look = engine::RenderSettings::Of(w);
  look.fog = true;
  look.fogColor = palette::kSky;
  look.fogStartDistance = 60;
  look.fogEndDistance = 220;
  GameObject* sun = w.CreateObject("Sun");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();

  GameObject* camera = nullptr;
  GameObject* main = w.CreateObject("ContainMainGame");
  GameObject* content = w.CreateObject("CamContent", main);
  camera = w.CreateObject("MainCamera", content);
  camera->transform().SetPosition({0, 8, -12});
  camera->transform().SetEulerAngles({18, 0, 0});
  ConfigureMainCamera(*camera);
  auto* view = camera->AddComponent<engine::Camera>();
  view->SetClearFlags(engine::CameraClear::SolidColor);
  view->SetBackgroundColor(palette::kSky);
  auto* page = camera->AddComponent<PageMainGame>();
  PlaceMenuCharacters(w, *page);
  auto* track = camera->AddComponent<TerrainController>();
  ConfigureTrackController(*track);
  BuildFakeCity(w);
  AddHeroDemoIfAsked(*camera);

  GameObject* pageCamera = nullptr;
  PageRoot(w, "ContainHeroConstruct", pageCamera)->SetActive(false);
  pageCamera->AddComponent<PageConstructHero>();
  GameObject* achievement = PageRoot(w, "ContainAchievement", pageCamera);
  pageCamera->AddComponent<PageAchievement>();
  achievement->SetActive(false);
  PageRoot(w, "ContainShopItem", pageCamera)->SetActive(false);
  pageCamera->AddComponent<PageShopItems>();
  GameObject* highScore = PageRoot(w, "ContainHighScore", pageCamera);
  pageCamera->AddComponent<PageHighScore>();
  highScore->SetActive(false);
  GameObject* openBox = PageRoot(w, "ContainOpenBox", pageCamera);
  pageCamera->AddComponent<PageOpenMysteryBox>();
  openBox->SetActive(false);
  BuildLeaderboardPage(w);
  BuildResultPages(w);
  BuildShopPage(w);
  BuildMainPage(w, *main, *camera);
  ConfigureItemScene(w, *page, *assets);
  InstallMissionAssets(w, *assets);
  BuildHeroPage(w);  // after the boards: it lists them
  BuildWorldEffects(w, *main, *camera);

  GameObject* debugCanvas = ui::Canvas(w, "CanvasDebug", 10);
  engine::ui::Text* fps =
      ui::Label(debugCanvas, "TextDebug", {{0, 0}, {0, 0}, {200, 0}, {8, 0}, {0, 0}}, "", 12,
                engine::Color(1, 1, 1, 0.6f), engine::ui::TextAnchor::LowerLeft);
  auto* debug = fps->gameObject().AddComponent<DebugController>();
  debug->textDebug = fps;
  debug->checkFPS = false;
}

}  // namespace content
