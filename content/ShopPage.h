// The shop page (data/shop.json): the buy-items tab with a row per single-use good and the
// upgrades tab with a row per power-up, the totals at the top, and home, play and ranking.
#pragma once

namespace engine {
class World;
}

namespace content {

// Fills "ContainShopItem" and its "MainCamera" page controller; call once the page roots exist.
void BuildShopPage(engine::World& world);

}  // namespace content
