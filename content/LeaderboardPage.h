// The leaderboard page's layout on the page root "ContainAchievement": its camera and the
// hero's showcase, the totals and the run's figures, the double-coins button, the four board
// tabs with their list templates and loading texts, and the play, home and shop buttons.
#pragma once

#include "engine/Engine.h"

namespace content {

void BuildLeaderboardPage(engine::World& world);

}  // namespace content
