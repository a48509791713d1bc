// The meshes the game is modelled from, made in code so that no model files are needed.
//
// Sizes in object space (before the object's scale):
//   Box       1 x 1 x 1, centred on the origin.
//   Cylinder  diameter 1, height 2 along y, centred.
//   Sphere    diameter 1, centred.
//   Capsule   diameter 1, height 2 along y (two half spheres on a cylinder), centred.
//   Wedge     a 1 x 1 x 1 ramp: the bottom and the back (+z) faces are full squares, the slope
//             climbs from the bottom front edge (z = -0.5) to the top back edge (z = +0.5).
//   Plane     10 x 10 in x and z, facing up (+y), at y = 0.
//   Quad      1 x 1 in x and y, facing the -z side (a camera looking along +z sees its front).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class MeshKind : uint8_t { Box, Cylinder, Sphere, Capsule, Wedge, Plane, Quad, Count };

inline constexpr int kMeshKindCount = static_cast<int>(MeshKind::Count);

// "Box", "Cylinder", ... and back; unknown names give Box.
std::string_view MeshKindName(MeshKind kind);
MeshKind MeshKindFromName(std::string_view name);

struct MeshVertex {
  Vector3 position;
  Vector3 normal;
  Vector2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  // Triangles, three indices each, front faces clockwise as seen from outside (the handedness of
  // the engine's coordinates).
  std::vector<uint32_t> indices;
  Vector3 boundsMin, boundsMax;
  // Radius of a sphere around the origin that holds every vertex.
  float boundingRadius = 0;
};

// The shared geometry of a kind, built on first use.
const MeshData& BuiltinMesh(MeshKind kind);

}  // namespace engine
