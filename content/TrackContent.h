// The track's blocks and scenes, built from data/track.json into templates for the block pool.
#pragma once

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace content {

// Makes a template per block and gives the pool on `pool` (a CreatePoolTerrains it adds) its
// templates and track scenes.
void ConfigureBlockPool(engine::World& world, engine::GameObject& pool);

}  // namespace content
