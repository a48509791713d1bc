#include "LoadController.h"

#include "engine/web/WebClient.h"
#include "floor/Modules.h"
#include "track/CreatePoolTerrains.h"
#include "track/RunEffectPanel.h"

namespace {
CreatePoolTerrains* Pool() {
  return Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>()
                               : nullptr;
}
}  // namespace

void LoadController::CallStart() {
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  Invoke("CallRun", 1.0f);
}

void LoadController::CallRun() {
  // The web client's set-up (its TLS library and its thread) happens behind the loading screen
  // instead of in the menu's first frame, which posts the first request.
  engine::web::WebClient::Of(world());
  if (CreatePoolTerrains* pool = Pool()) pool->CallStart();
  Invoke("CheckProgress", 0.02f);
}

void LoadController::CheckProgress() {
  CreatePoolTerrains* pool = Pool();
  if (!pool || !imgProgress) return;  // a scene without them cannot load: stop here
  imgProgress->SetFillAmount(pool->GetPercent());
  float t = imgProgress->fillAmount();
  imgProgress->SetColor(engine::Color::Lerp(colorStart, colorEnd, t));
  if (t < 1.0f) {
    Invoke("CheckProgress", 0.02f);
    return;
  }
  // The next scene is built behind the full bar, so that the frames after the loading screen
  // only start it.
  world().PrepareScene(nameSceneLoad);
  if (effectPanel) {
    effectPanel->SetActive(true);
    if (auto* panel = effectPanel->GetComponent<RunEffectPanel>()) panel->CallClose();
  }
  Invoke("NextScene", 1.2f);
}

void LoadController::NextScene() {
  CancelInvoke();
  world().LoadScene(nameSceneLoad);
}
