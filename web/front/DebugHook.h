// What the page (and the browser tests) can read of the running game, through exported
// functions: the scene, the game's state, the hero's lane, frames drawn, and where a widget
// stands on the canvas. They read only; nothing here changes the game.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace web {

// Called after every frame; `nowMs` is the page's clock.
void NoteFrame(engine::World& world, double nowMs, int drawCalls);
// Shows why the game could not start in place of the canvas.
void ShowFailure(const std::string& why);

}  // namespace web
