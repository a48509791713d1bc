// The character page: the characters' and the hoverboards' panels, each with a row of
// thumbnails, a showcase on a small stage and one buy / select button.
#pragma once

namespace engine {
class World;
}

namespace content {

// Fills "ContainHeroConstruct" and its "MainCamera" page controller; call once the page roots
// and the character and hoverboard templates exist.
void BuildHeroPage(engine::World& world);

}  // namespace content
