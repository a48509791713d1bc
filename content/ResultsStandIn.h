// The plain results screen on the leaderboard page's root (see roof/ResultsStandIn.h), until
// the page's own screen is built.
#pragma once

namespace engine {
class World;
}

namespace content {

// Puts a results screen under "ContainAchievement".
void BuildResultsStandIns(engine::World& w);

}  // namespace content
