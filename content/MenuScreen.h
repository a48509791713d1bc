// The menu screen of the main page: the counters of hoverboards and keys, the settings and
// recording buttons, the sharing buttons and the page buttons along the foot of the screen,
// laid out so that nothing overlaps on tall and wide screens alike.
#pragma once

namespace engine {
class GameObject;
}
class PageMainGame;

namespace content {

void BuildMenu(engine::GameObject* canvas, PageMainGame* page);

}  // namespace content
