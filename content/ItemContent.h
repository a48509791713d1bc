// The pickups' and power-ups' side of the content, from data/items.json: the models of every
// pickup kind (on the track and in the coin trail), the power-up models the hero carries and
// their attachment records, the hoverboards, the spare board and board node of the characters,
// the pools of the coin trail and of the pickup effects, the screen effects of flights, revives
// and hoverboard crashes, the timer panel templates and their icons.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "floor/GameEnums.h"

class PageMainGame;
class ListResourcesGame;

namespace content {

// Reads items.json (a DataError when it is not valid JSON); its fields are read, as strictly,
// when the templates below are built while the game loads.
void LoadItemData();

// The kind named as in the data ("magnet", "boxBonus", ...); a coin for an unknown name.
TypeItems PickupKind(const std::string& name);
// A coin at `at` under `parent`: its trigger on the coin, its face as the first child.
// `inAir`: a coin of the trail, which only shows during flights.
engine::GameObject* BuildCoin(engine::World& world, engine::GameObject* parent, engine::Vector3 at,
                              bool inAir);
// The look of a pickup of `kind` as children of `item` (the object with the ItemInformation and
// the trigger). Most kinds turn slowly on a child "Spin".
void BuildPickupModel(engine::World& world, engine::GameObject& item, TypeItems kind);

// The power-up model templates, the hoverboard templates (added to the hoverboard list when
// there is one) and the board node, spare board and default board of every character template.
// Later calls find the templates made before.
void BuildItemTemplates(engine::World& world);
// The pools of HighItemsController on `poolOthers`: trail coins and power-ups, coin sparkles,
// coin and item pickup effects.
void BuildItemPools(engine::World& world, engine::GameObject& poolOthers);
// The main page's power-up templates and effects, the timer panel templates and their place on
// the run screen, the timer icons and the buy buttons' icons.
void ConfigureItemScene(engine::World& world, PageMainGame& page, ListResourcesGame& assets);

}  // namespace content
