// The share offer of the main page: the character codeHeroReward for sharing the game.
#include <algorithm>

#include "AllLanguages.h"
#include "GameSettings.h"
#include "Modules.h"
#include "engine/web/WebRequest.h"

bool Modules::CheckReceivedFB() {
  return std::find(listHeroUnlock.begin(), listHeroUnlock.end(), codeHeroReward) !=
         listHeroUnlock.end();
}

std::string Modules::ShareText() {
  return AllLanguages::Text(AllLanguages::menuInforStart) + " " +
         std::to_string(engine::Mathf::RoundToInt(totalScore)) + " " +
         AllLanguages::Text(AllLanguages::menuInforEnd);
}

std::string Modules::ShareAddress() {
  return GameSettings::Get("shareAddress") +
         "?u=" + engine::web::PercentEncode(GameSettings::Get("gameAddress")) +
         "&quote=" + engine::web::PercentEncode(ShareText());
}

void Modules::ClickShareFB() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  const std::string address = ShareAddress();
  if (!engine::Device::IsWebAddress(address)) {
    engine::Log::Warning("share: the share address '" + address + "' is not a web address");
    return;
  }
  world->device().OpenURL(address);
  // The share box promises the character for sharing; the browser's share page tells the game
  // nothing back, so the offer is kept when the page has been opened.
  if (!CheckReceivedFB()) {
    listHeroUnlock.push_back(codeHeroReward);
    SaveListHeroUnlock();
  }
}
