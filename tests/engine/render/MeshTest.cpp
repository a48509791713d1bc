/*
 * Checks built-in meshes against the bounds listed at the end, one run per kind. Each run also
 * tests that triangles face outwards, that the bounding radius holds every vertex and that the
 * kind's name leads back to the kind.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace engine;

struct MeshCase {
  MeshKind kind;
  Vector3 min, max;
};

// gtest finds this overload by argument type and uses it to show the parameter; without it the raw
// bytes would be printed.
void PrintTo(const MeshCase& c, std::ostream* os) {
  *os << MeshKindName(c.kind);
}

class MeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshTest, SizeAsDocumentedAndFacesTurnedOutwards) {
  const MeshCase& c = GetParam();
  const MeshData& m = BuiltinMesh(c.kind);
  ASSERT_FALSE(m.indices.empty());
  // The loop below reads three indices at a time and would run past the end otherwise.
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(m.boundsMin[a], c.min[a], 1e-4f) << MeshKindName(c.kind);
    EXPECT_NEAR(m.boundsMax[a], c.max[a], 1e-4f) << MeshKindName(c.kind);
  }
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& d = m.vertices[m.indices[i + 2]];
    // A triangle without area gives a zero vector here and fails the strict comparison too.
    Vector3 face = Vector3::Cross(b.position - a.position, d.position - a.position);
    // Seen from outside (along -normal), the corners go clockwise in left-handed coordinates.
    EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + d.normal), 0)
        << MeshKindName(c.kind) << " triangle " << i / 3;
    EXPECT_NEAR(a.normal.Magnitude(), 1, 1e-4f);
  }
  for (const MeshVertex& v : m.vertices)
    EXPECT_LE(v.position.Magnitude(), m.boundingRadius + 1e-5f);
  EXPECT_EQ(MeshKindFromName(MeshKindName(c.kind)), c.kind);
}

// The last argument names each run after its kind; gtest needs these names to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MeshTest,
    ::testing::Values(MeshCase{MeshKind::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{MeshKind::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      MeshCase{MeshKind::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{MeshKind::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      MeshCase{MeshKind::Wedge, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      MeshCase{MeshKind::Plane, {-5, 0, -5}, {5, 0, 5}},
                      MeshCase{MeshKind::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return std::string(MeshKindName(info.param.kind)); });

}  // namespace
