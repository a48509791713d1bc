// The online race's layout: the race manager with its two live-picture sender templates and the
// camera that renders the player's view into the live picture; the find-opponent box, the lobby
// box with its room panel, the result box; the rival panel of the run screen, the result text
// and the result stage.
#pragma once

#include "engine/Engine.h"

class PageMainGame;

namespace content {

struct RaceBoxes {
  engine::GameObject *findOpponents = nullptr, *network = nullptr, *room = nullptr,
                     *result = nullptr;
};

// The boxes, on `canvas`; the main page's buttons open them.
RaceBoxes BuildRaceBoxes(engine::GameObject& canvas, PageMainGame& page);
// The rival panel's inside (Modules::panelViewEnemy), the result text's
// (Modules::panelTextEffectWinLose) and the result stage (Modules::parentResultOnline), then
// the race manager, which needs them all; `camera` is the player's view.
void BuildRaceScene(engine::World& world, const RaceBoxes& boxes, engine::GameObject& camera);

}  // namespace content
