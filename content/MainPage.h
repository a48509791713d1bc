// The main page: its controller on the main camera with every reference it hands on, the menu
// and the run screen on the canvas "CanvasMainGame", the panels and boxes they show, and the
// templates of an in-run item button and of the floating "+N".
#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace content {

// Fills the PageMainGame on `camera` (adding one when there is none); call once the page roots
// and the track's city backdrop exist. The chaser and police car templates are the hero
// content's to set.
void BuildMainPage(engine::World& world, engine::GameObject& mainRoot, engine::GameObject& camera);

}  // namespace content
