// The loading scene: a title, the progress bar, the cover panel, the two pools and the
// character lists (which all survive into the main scene).
#include "Controllers.h"
#include "ItemContent.h"
#include "Palette.h"
#include "SceneStarter.h"
#include "Scenes.h"
#include "TrackContent.h"
#include "UiBuild.h"
#include "WorldEffects.h"
#include "engine/render/Camera.h"
#include "floor/ListCharacterUse.h"
#include "floor/TextLoading.h"
#include "hero/HighItemsController.h"
#include "roof/LoadController.h"
#include "track/CreatePoolTerrains.h"
#include "track/RunEffectPanel.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using ui::Place;

// Builds the loading scene in one pass and leaves its running to a LoadController. The camera, the
// canvas with its bar and cover, the two pools and the character list are made first, because the
// loader is then given pointers to the pools, the bar and the cover. Two SceneStarter components
// on the loader's object name "CallStart" as the method to run, one on the loader and one on the
// label's TextLoading. That name is plain text, so renaming either method means changing it here
// too.
void BuildLoadingScene(engine::World& w) {
  GameObject* cameraObject = w.CreateObject("LoadingCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClear::SolidColor);
  camera->SetBackgroundColor(palette::kNight);

  GameObject* canvas = ui::Canvas(w, "CanvasLoading");
  ui::Image(canvas, "Background", Place::Fill(), palette::kNight);
  ui::Label(canvas, "Title", Place::At({0.5f, 0.62f}, {440, 90}), "LANERUSH", 64, palette::kGold);
  ui::Image(canvas, "BarBack", Place::At({0.5f, 0.3f}, {360, 26}), palette::kBarBack);
  // At 352 by 18 on a 360 by 26 back with the same centre, the bar leaves a rim of 4 units all
  // round.
  engine::ui::Image* bar =
      ui::Image(canvas, "ImgProgress", Place::At({0.5f, 0.3f}, {352, 18}), palette::kBarStart);
  // The fill amount only has an effect on an image of the filled type; 0 shows an empty bar.
  bar->SetType(engine::ui::ImageType::Filled);
  bar->SetFillMethod(engine::ui::FillMethod::Horizontal);
  bar->SetFillAmount(0);
  engine::ui::Text* loadingLabel =
      ui::Label(canvas, "TextLoading", Place::At({0.5f, 0.25f}, {300, 40}), "Loading", 24);
  auto* dots = loadingLabel->gameObject().AddComponent<TextLoading>();
  dots->textLoading = loadingLabel;

  // Last on the canvas, so it lies over the title and the bar.
  engine::ui::Image* cover = ui::Image(canvas, "EffectPanel", Place::Fill(), palette::kNight);
  // It fades in from clear when loading completes.
  cover->SetColor(engine::Color(palette::kNight.r, palette::kNight.g, palette::kNight.b, 0));
  AddAnimator(cover->gameObject(), "CoverPanel");
  auto* coverEffect = cover->gameObject().AddComponent<RunEffectPanel>();
  coverEffect->startOpen = false;
  cover->gameObject().SetActive(false);

  GameObject* poolTerrains = w.CreateObject("PoolTerrains");
  ConfigureBlockPool(w, *poolTerrains);
  // Signal posts need the pool component, so they are skipped when the object carries none.
  if (auto* pool = poolTerrains->GetComponent<CreatePoolTerrains>()) AddSignalPosts(w, *pool);
  GameObject* poolOthers = w.CreateObject("PoolOthers");
  poolOthers->AddComponent<HighItemsController>();
  BuildItemPools(w, *poolOthers);
  w.DontDestroyOnLoad(poolOthers);

  GameObject* characters = w.CreateObject("ListCharacterUse");
  characters->AddComponent<ListCharacterUse>();

  GameObject* loaderObject = w.CreateObject("LoadController");
  auto* loader = loaderObject->AddComponent<LoadController>();
  loader->poolTerrains = poolTerrains;
  loader->poolOthers = poolOthers;
  loader->imgProgress = bar;
  loader->colorStart = palette::kBarStart;
  loader->colorEnd = palette::kBarEnd;
  loader->effectPanel = &cover->gameObject();
  auto* starter = loaderObject->AddComponent<SceneStarter>();
  starter->target = loader;
  starter->method = "CallStart";
  auto* dotsStarter = loaderObject->AddComponent<SceneStarter>();
  dotsStarter->target = dots;
  dotsStarter->method = "CallStart";
}

}  // namespace content
