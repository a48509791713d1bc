// The game's sounds, synthesised (the game ships no sound files), and the pool of sources that
// plays its one-shot effects.
#pragma once

#include <string>

#include "floor/ListResourcesGame.h"

namespace content {

// Sources in the one-shot pool: enough for a coin line, a swipe and a siren at once.
inline constexpr int kAudioPoolSize = 8;

// Gives every named clip of the resource list its sound and fills its source pool with sources
// on children of `poolParent`. The clips are made once per process and shared.
void InstallSounds(ListResourcesGame& assets, engine::GameObject& poolParent);

// The pickups' own sounds by name ("EatCoin", "EatItem", "PowerSneaker", "PowerMagnet"); null
// for another name. Made once per process.
ClipRef PickupSound(const std::string& name);

}  // namespace content
