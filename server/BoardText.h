// A board as the game reads it: one row per player, best first, "name;avatar;value", rows
// joined by a line feed; "null" when the board has no row.
#pragma once

#include <string>
#include <vector>

#include "server/ScoreStore.h"

namespace scored {

std::string BoardText(const std::vector<BoardRow>& rows);

}  // namespace scored
