// The world's look on the main scene (data/look.json): the curved world and its wander, the
// balloon ride's fog and the fading city backdrop, the turning sky, the hero's ground shadow,
// the track's visibility with the main page, the banner sound; and the signal posts beside
// the track blocks.
#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

class CreatePoolTerrains;

namespace content {

// Reads data/look.json, so that a broken one stops the start (a DataError naming the field).
void LoadLookData();
// Call once the main page, its camera, the city backdrop and the hero templates exist.
void BuildWorldEffects(engine::World& world, engine::GameObject& mainRoot,
                       engine::GameObject& camera);
// A signal post with its blinking light beside each block template of the pool.
void AddSignalPosts(engine::World& world, CreatePoolTerrains& pool);
// The disc the hero's ground shadow is drawn with.
engine::GameObject* FakeShadowTemplate(engine::World& world);

}  // namespace content
