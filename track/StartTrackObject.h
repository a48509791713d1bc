// Showing a block's content object: every laid object decides by itself whether it stays.
#pragma once

#include "engine/Engine.h"

// Activates `object` and runs its start decision: its BarrierController's, else its
// ItemInformation's; an object with neither is a group (a coin line) whose children are
// activated and started one by one.
void StartTrackObject(engine::GameObject& object);
