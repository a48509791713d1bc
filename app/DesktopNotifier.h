// Shows notifications through the desktop's notification service (freedesktop notifications on
// the session D-Bus). Silent, with one log line, where there is no session bus or no service.
#pragma once

#include <string>

#include "engine/Engine.h"

namespace app {

// Shows one notification; false when no notification service took it.
bool ShowDesktopNotification(const engine::ScheduledNotification& notification);

// Shows the game's notifications that fell due while it was not running, each once, and takes
// them out of the schedule (a repeating one keeps its next time).
void ShowDueNotifications(engine::World& world);

}  // namespace app
