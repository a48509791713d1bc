#include "PageMainGame.h"
#include "roof/GameRoof.h"

void GameRoof::UpdateValueSensitivity() {
  // At start-up the page asks before it has registered the page roots.
  PageMainGame* page = PageMainGame::Main();
  if (!page) page = engine::World::Current()->FindObjectOfType<PageMainGame>(true);
  if (!page) return;
  const int offset = engine::Mathf::RoundToInt((50.0 - valueSensitivity) / 5.0);
  page->minSwipeDistX = page->originSwipeDistX + static_cast<float>(offset);
  page->minSwipeDistY = page->originSwipeDistY + static_cast<float>(offset);
}
