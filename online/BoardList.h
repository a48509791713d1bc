// A leaderboard list built from a board's rows, as the leaderboard page and the lobby's ranking
// panel show it: a copy of a list template (a child "Content" with one row "Item") with one row
// per board row, one under the other, every second one tinted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "online/ScoreRequests.h"

// Starts row `index`'s avatar download onto `avatar`.
using AvatarLoader = std::function<void(int index, const std::string& url, engine::ui::Image&)>;

// Gives row `index` (0 for the top) what only one caller's rows have, e.g. a ghost-race button.
using RowHook = std::function<void(int index, engine::GameObject& line)>;

// The new list (not yet placed), or null when the template lacks its row. `loadAvatar` (when
// set) is asked for each row's picture, and `eachRow` (when set) sees each row once it is filled.
engine::GameObject* BuildBoardList(engine::World& world, const engine::GameObject& temp,
                                   const std::vector<BoardRow>& rows,
                                   const AvatarLoader& loadAvatar, const RowHook& eachRow = {});
