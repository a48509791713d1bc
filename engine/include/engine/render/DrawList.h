// What a frame draws, extracted from the world after its Step: the views of the enabled cameras
// in drawing order, each with its batches of instances. The front-end only turns this into GPU
// calls, so culling, sorting and batching are the same with or without a window (and testable).
//
// Objects sharing a mesh and a shader are drawn together as one batch, whatever their colours
// (the colour travels with each instance). Opaque batches come nearest first (by their nearest
// instance, and near to far inside a batch), so the depth test saves the fill of hidden pixels;
// blended objects come after the opaque ones, back to front, and break into a new batch whenever
// the mesh or shader changes along that order. With fog over a background of the fog's own
// colour, objects wholly past the fog's end are left out: they would be drawn in that colour.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class World;
}

namespace engine::render {

// One object to draw: its placement and colour, laid out as the GPU reads it.
struct Instance {
  Matrix4x4 model;
  Color color;
};

struct Batch {
  MeshKind mesh = MeshKind::Box;
  ShaderKind shader = ShaderKind::Lit;
  bool blended = false;
  uint32_t firstInstance = 0, instanceCount = 0;
};

struct SkyLook {
  bool visible = false;
  Color top, horizon, bottom, sun;
  float sunHeightDegrees = 0;
  float rotationDegrees = 0;
};

struct View {
  Matrix4x4 view, projection;
  Vector3 eye;
  int width = 0, height = 0;
  CameraClear clear = CameraClear::Skybox;
  Color background;
  SkyLook sky;
  // Null: the screen.
  std::shared_ptr<Texture> target;
  uint32_t firstBatch = 0, batchCount = 0;
};

struct Lighting {
  Vector3 direction{0, -1, 0};  // the way the light travels
  Color light{0, 0, 0, 1};      // colour times intensity
  Color ambient;
};

struct FogLook {
  bool enabled = false;
  Color color;
  float start = 0, end = 1;
};

struct BendLook {
  bool enabled = false;
  Vector3 pivot;
  float horizontal = 0, vertical = 0, horizontalBias = 0, verticalBias = 0;
};

struct DrawList {
  std::vector<View> views;
  std::vector<Batch> batches;
  std::vector<Instance> instances;
  Lighting lighting;
  FogLook fog;
  BendLook bend;

  // GPU draw calls of the scene: one per batch and one per visible sky.
  int DrawCalls() const;
};

// Fills `out` (reusing its memory) with what every enabled camera sees this frame.
void ExtractDrawList(World& world, DrawList& out);

}  // namespace engine::render
