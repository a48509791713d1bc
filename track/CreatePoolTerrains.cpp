/*
 * CallStart clears the progress and counts the blocks of all sequences; after that each physics
 * step handles one block, with indexI walking the scenes and indexJ the blocks. A finished scene
 * moves from listTerrainNow into listUseTerrain, and GetPercent follows runTime.
 */
#include "CreatePoolTerrains.h"

#include "TerrainInformation.h"

void CreatePoolTerrains::Awake() {
  world().DontDestroyOnLoad(&gameObject());
}

void CreatePoolTerrains::CallStart() {
  indexI = indexJ = totalObject = runTime = 0;
  listTerrainNow.clear();
  listUseTerrain.clear();
  for (const ListCodeTerrain& scene : listSceneTerrain)
    totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
  // An empty configuration is complete at once rather than a division by zero.
  if (totalObject == 0) return mesStart ? 1.0f : 0.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
  // While runTime is below totalObject a scene with blocks still lies ahead, which keeps the
  // indexing below in range.
  if (!mesStart || runTime >= totalObject) return;
  // Scenes with an empty sequence contribute nothing; step over them.
  while (indexI < static_cast<int>(listSceneTerrain.size()) &&
         listSceneTerrain[static_cast<size_t>(indexI)].listTerrain.empty()) {
    listUseTerrain.emplace_back();
    ++indexI;
  }
  const auto& sequence = listSceneTerrain[static_cast<size_t>(indexI)].listTerrain;
  const std::string& code = sequence[static_cast<size_t>(indexJ)];

  engine::GameObject* made = nullptr;
  for (const auto& t : listTypeTerrain) {
    auto* info = t ? t->GetComponent<TerrainInformation>() : nullptr;
    if (!info || info->codeTerrain != code) continue;
    made = world().Instantiate(*t, &gameObject());
    if (auto* madeInfo = made->GetComponent<TerrainInformation>()) madeInfo->GetStart();
    made->SetActive(false);
    break;
  }
  // A code without a matching template still adds a null entry, so positions match the sequence
  // and the count reaches its total.
  listTerrainNow.emplace_back(made);

  ++runTime;
  ++indexJ;
  if (indexJ >= static_cast<int>(sequence.size())) {
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    listTerrainNow.clear();
    ++indexI;
    indexJ = 0;
  }
}
