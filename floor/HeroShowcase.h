// What the pages that show the chosen character (the high-score page, the leaderboard page) do
// alike: find its template and take an earlier copy away.
#pragma once

#include "floor/Modules.h"

// The template of the chosen character (Modules::codeHeroUse) among Modules::listHeroUse, or none.
const engine::GameObject* ChosenHeroTemplate();

// Takes a page's hero copy away and clears the reference: its ground shadow first (it hangs
// under the page, not under the copy), and switched off, so that until the end of the frame it
// lays no new shadow.
void RemoveHeroCopy(ObjectRef& copy);
