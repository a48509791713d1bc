// The daily mission and challenge: their dialogs on the main page's canvas, the children of the
// run's mission, challenge and reward panels, and the layout lists of mission item kinds,
// challenge letters and reward icons.
#pragma once

#include "engine/Engine.h"

class ListResourcesGame;

namespace content {

struct MissionBoxes {
  engine::GameObject* missions = nullptr;
  engine::GameObject* challenge = nullptr;
};

MissionBoxes BuildMissionBoxes(engine::GameObject& canvas);
// "IconMissions" and "TextMissions/TextMissions" on the mission strip, "Content/Text" on the
// challenge strip, and the reward panel's image, amount and title under its child 1.
void BuildMissionPanels(engine::GameObject& missions, engine::GameObject& challenge,
                        engine::GameObject& bonus);
// The item kinds a mission may ask for (the order the server's item numbers use), the letters a
// challenge word may have, one icon per reward kind.
void InstallMissionAssets(engine::World& world, ListResourcesGame& assets);

}  // namespace content
