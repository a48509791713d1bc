// The plain results screens on the result page roots (see core/ResultsStandIn.h), until the
// pages' own screens are built.
#pragma once

namespace engine {
class World;
}

namespace content {

// Puts a results screen under each of "ContainHighScore", "ContainOpenBox" and
// "ContainAchievement".
void BuildResultsStandIns(engine::World& w);

}  // namespace content
