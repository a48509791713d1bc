// Which built-in meshes are lit per vertex: only those whose every face has one normal, where
// that gives the light a pixel would get.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "render/MeshBuffers.h"

namespace {

using engine::MeshKind;

TEST(FlatFaces, FlatMeshesAreLitPerVertexAndRoundOnesPerPixel) {
  const struct {
    MeshKind kind;
    bool flat;
  } cases[] = {
      {MeshKind::Box, true},       {MeshKind::Wedge, true},   {MeshKind::Plane, true},
      {MeshKind::Quad, true},      {MeshKind::Sphere, false}, {MeshKind::Capsule, false},
      {MeshKind::Cylinder, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(engine::MeshKindName(c.kind)));
    EXPECT_EQ(app::EveryFaceFlat(engine::BuiltinMesh(c.kind)), c.flat);
  }
}

TEST(FlatFaces, OneBentCornerOrABrokenIndexMakesAMeshRound) {
  engine::MeshData quad = engine::BuiltinMesh(MeshKind::Quad);
  ASSERT_TRUE(app::EveryFaceFlat(quad));
  engine::MeshData bent = quad;
  bent.vertices[bent.indices[1]].normal.x += 0.25f;
  EXPECT_FALSE(app::EveryFaceFlat(bent));
  engine::MeshData broken = quad;
  broken.indices.back() = static_cast<uint32_t>(broken.vertices.size());
  EXPECT_FALSE(app::EveryFaceFlat(broken));
  EXPECT_FALSE(app::EveryFaceFlat(engine::MeshData{})) << "nothing to draw";
}

}  // namespace
