// Per language, the flag and the two fonts the resource object hands to the text table: font A
// (bold) for titles, buttons, values and short labels, font B (regular) for long descriptions,
// each a face that has the language's script.
#pragma once

#include "floor/ListResourcesGame.h"

namespace content {

void InstallLanguageAssets(ListResourcesGame& assets);

}  // namespace content
