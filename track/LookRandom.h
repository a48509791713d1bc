// The random draws of the world's look (the wandering bend, the signal lights). They come from a
// generator of their own, seeded once per world, so that adding or removing a decoration never
// shifts the draws that lay out the track and the pickups.
#pragma once

#include "engine/Engine.h"

engine::Random& LookRandom(engine::World& world);
