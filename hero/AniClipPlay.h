// Playing a clip by name on a clip player, as the hero and the chaser both do.
#pragma once

#include <string>

namespace engine {
class Animation;
}

// speedBase x speedMore + speedAdd, capped at maxSpeed unless maxSpeed is -1 (no cap).
float AniClipSpeed(float speedBase, float speedMore, float speedAdd, float maxSpeed);

// Plays `clip` at `speed`, looping or once, from its start (`rewind`) or from where its state
// stands; false when there is no player or no such clip (an empty name is no clip).
bool PlayAniClip(engine::Animation* player, const std::string& clip, float speed, bool loop,
                 bool rewind);

// Seconds the clip lasts at `speed`; 0 without the player or the clip.
float AniClipDuration(const engine::Animation* player, const std::string& clip, float speed);
