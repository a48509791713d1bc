#include "LoadDataGame.h"

#include "Modules.h"

void LoadDataGame::Awake() {
  engine::World& w = world();
  w.device().SetSleepTimeout(-2);  // the system's own setting
  w.time().SetTimeScale(1);

  engine::Preferences& store = w.prefs();
  Modules::totalUseGame = store.GetInt("SaveTotalUseGame", 0);
  if (Modules::totalUseGame == 0) {
    Modules::SaveNewDateTime("GetSkis");
    Modules::SaveNewDateTime("GetKey");
  }
  Modules::totalUseGame = std::min(Modules::totalUseGame + 1, 1000);
  store.SetInt("SaveTotalUseGame", Modules::totalUseGame);
  store.Save();

  Modules::LoadDataSave();
  Modules::listResources = listResources;
}
