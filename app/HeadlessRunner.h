// Steps the game without a window and prints frame statistics.
#pragma once

#include "Options.h"

namespace app {

int RunHeadless(const Options& options);

}  // namespace app
