// The pages after a run (data/results.json): the new best with the chosen character running in
// on a small stage, and the mystery box page with its box, glow, burst and the five reward
// models.
#pragma once

namespace engine {
class World;
}

namespace content {

// Reads data/results.json, so that a broken one stops the start (a DataError naming the field).
void LoadResultsData();
// Fills "ContainHighScore" and "ContainOpenBox" and their "MainCamera" page controllers; call
// once the page roots exist.
void BuildResultPages(engine::World& world);

}  // namespace content
