// The language flags, drawn in code (the game ships no pictures): one small sprite per language
// in the language order of the text table.
#pragma once

#include <vector>

#include "engine/image/Sprite.h"

namespace content {

inline constexpr int kFlagWidth = 60, kFlagHeight = 40;  // pixels, the 3:2 of most flags

// Made once per process and shared.
const std::vector<engine::Sprite>& LanguageFlags();

}  // namespace content
