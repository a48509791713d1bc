// Boxes as every screen builds them: a full-screen shade that catches the taps behind it, a
// panel in its middle, a DeactiveMessageBox and the "MessageBox" animator ("TriOpen" plays the
// box sound as it opens, "TriClose" takes it away at the end). Built closed (inactive).
#pragma once

#include <string>

#include "engine/Engine.h"

namespace content {

struct BoxSpec {
  engine::Vector2 panelSize{0, 0};  // zero: no panel
  // Boxes over a paused run animate in real time, since game time stands still.
  bool realTime = false;
};

// The box; `panel`, when asked for, receives its panel (null without one).
engine::GameObject* ClosedBox(engine::GameObject& canvas, const std::string& name,
                              const BoxSpec& spec, engine::GameObject** panel = nullptr);

}  // namespace content
