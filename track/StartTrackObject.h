// Showing a block's content object: every laid object decides by itself whether it stays.
#pragma once

#include "engine/Engine.h"

// Activates `object` and runs its start decision: its BarrierController's, else its
// ItemInformation's; an object with neither is a group (a coin line) whose children are
// activated and started one by one.
void StartTrackObject(engine::GameObject& object);

// Whether the game state lets a barrier or pickup stand, given whether it lies beyond the start
// area: the start area stays clear while the hero stands in the menu or takes off, and the
// tutorial track carries nothing.
bool TrackContentAllowed(bool clearOfStart);
