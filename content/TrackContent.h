// The track's blocks and scenes, read from data/track.json and built into templates for the block
// pool, and the track controller's tuning from the same file.
//
// A block is described by its code, length, look and the objects on it, in block coordinates
// (lane -1, 0, 1 for x = -laneWidth, 0, laneWidth; z from -length/2 to +length/2). Object kinds:
//   low          a barrier to jump over             high         a bar to roll under
//   train        a standing train (with "ramp": climbable, run along its roof)
//   movingTrain  a train coming towards the hero, with horn and warning lights
//   wall         a side wall along the track's edge ("side" -1 or 1) a hoverboard rides
//   tunnel       a roof over all lanes with entry and exit markers
//   slow         a small obstacle that only slows the hero
//   platform     a sinking platform that drops the hero into the bonus road
//   coins        a line of "count" coins, "spacing" apart, optionally in an arc
//   item         a pickup of kind "item" ("magnet", "jetpack", ...)
// Any object may give "percent" (the chance it shows) and "other" (an object shown instead).
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
class GameObject;
}  // namespace engine

class TerrainController;

namespace content {

class DataNode;

struct TrackObjectSpec {
  std::string kind;
  int lane = 0;
  float z = 0;
  float length = 0;  // along z; 0 takes the kind's own length
  int percent = 100;
  bool ramp = false;    // trains
  int side = 0;         // walls: -1 left, 1 right
  int count = 0;        // coins
  float spacing = 0;    // coins; the file's "objectDefaults" give the usual one
  bool arc = false;     // coins rise over a low barrier in the middle of the line
  std::string item;     // items
  float height = 0;     // items and coins lifted above the ground
  float speedMove = 0;  // moving trains: own units per physics step (negative: towards the hero)
  std::vector<TrackObjectSpec> other;  // none or one: what shows when this one does not

  // The length along z the kind takes when none is given.
  float Length() const;
};

struct BlockSpec {
  std::string code;
  float length = 0;
  std::string theme = "city";    // "city" or "bonus": ground and side decoration
  bool menu = true;              // may lie under the hero in the main menu
  std::vector<std::string> ran;  // substitutes
  int percentRan = 0;
  std::vector<TrackObjectSpec> objects;
};

struct SceneSpec {
  std::string name;
  bool bonus = false;
  std::vector<std::string> blocks;
};

struct TrackControllerSpec {
  float numEditSpeed = 0;
  int maxShowTerrainFront = 0;
  int maxShowTerrainBack = 0;
  float destanShowMore = 0;
};

struct TrackSpec {
  float laneWidth = 0;  // units between the centres of two lanes
  // The run's speed group (see GameTuning).
  float speedGame = 0, maxSpeedGame = 0, maxSpeedAni = 0, speedAddUseRocket = 0;
  TrackControllerSpec controller;
  std::vector<BlockSpec> blocks;
  std::vector<SceneSpec> scenes;
  const BlockSpec* Find(const std::string& code) const;
};

// data/track.json as records (a DataError when a field is missing or of the wrong type).
TrackSpec LoadTrackSpec();
TrackSpec ReadTrackSpec(const DataNode& track);

// Names the physics and render layers the track and the hero use.
void DefineGameLayers();

// Makes a template per block and gives the pool on `pool` (a CreatePoolTerrains it adds) its
// templates and track scenes.
void ConfigureBlockPool(engine::World& world, engine::GameObject& pool);
// Builds one block's template.
engine::GameObject* MakeBlockTemplate(engine::World& world, const BlockSpec& block);
// The track controller's tuning and its normal and bonus scenes.
void ConfigureTrackController(TerrainController& track);
// The city backdrop on the horizon, shown on normal scenes and hidden on the bonus road.
engine::GameObject* BuildFakeCity(engine::World& world);

}  // namespace content
