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
  // Counts launches up to 1000; a damaged count starts again from the bottom of that range.
  Modules::totalUseGame = std::clamp(Modules::totalUseGame, 0, 999) + 1;
  store.SetInt("SaveTotalUseGame", Modules::totalUseGame);
  store.Save();

  Modules::LoadDataSave();
  Modules::listResources = listResources;
}
