/*
 * Generates the built-in meshes in code and hands out shared references to them. Each generator
 * feeds positions, normals and texture coordinates to a MeshBuilder, which fixes the winding and,
 * in Finish, measures the bounds. Round shapes are lists of rings that Revolve joins into a
 * surface. BuiltinMesh runs all the generators on its first call and keeps the results.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// The order must match the values of MeshKind, as names and kinds are converted by index in both
// directions.
constexpr std::array<std::string_view, kMeshKindCount> kNames = {
    "Box", "Cylinder", "Sphere", "Capsule", "Wedge", "Plane", "Quad"};

// Collects vertices and triangles, turning each triangle so that its front is on the side of
// the normal it was given; the generators below then never have to think about winding.
class MeshBuilder {
 public:
  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    data_.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(data_.vertices.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = data_.vertices;
    Vector3 n = v[a].normal + v[b].normal + v[c].normal;
    Vector3 face = Vector3::Cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // For (0,0,0), (1,0,0), (0,0,1) the cross product is (0,-1,0); with normals pointing up the
    // dot product is -1, so b and c swap. A triangle without area gives 0 and keeps its order.
    if (Vector3::Dot(face, n) < 0) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }
  // The corners must follow the outline, since both triangles share the diagonal from a to c.
  void QuadFace(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A flat four-cornered face with one normal.
  void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // The four Vertex calls may run in any order; each index still reaches its own corner.
    QuadFace(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {1, 1}),
             Vertex(d, n, {0, 1}));
  }
  void FlatTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
    Triangle(Vertex(a, n, {0, 0}), Vertex(b, n, {1, 0}), Vertex(c, n, {0, 1}));
  }
  MeshData Finish() {
    // An empty mesh has no first vertex to start the bounds from.
    if (data_.vertices.empty()) return std::move(data_);
    data_.boundsMin = data_.boundsMax = data_.vertices[0].position;
    for (const MeshVertex& v : data_.vertices) {
      data_.boundsMin = Vector3::Min(data_.boundsMin, v.position);
      data_.boundsMax = Vector3::Max(data_.boundsMax, v.position);
      // Measured from the origin, not from the middle of the bounds, because culling centres its
      // sphere on the object's position. The box gets about 0.866.
      data_.boundingRadius = std::max(data_.boundingRadius, v.position.Magnitude());
    }
    // The data is moved out, so a builder serves for one mesh.
    return std::move(data_);
  }

 private:
  MeshData data_;
};

MeshData MakeBox() {
  MeshBuilder b;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // Axis 0 with side 1 gives n = (1,0,0), u = (0,0.5,0), v = (0,0,0.5): the face at x = 0.5.
      // Faces share no vertices, which keeps the edges hard.
      Vector3 n{}, u{}, v{};
      n[axis] = side;
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      Vector3 c = n * h;
      b.FlatQuad(c - u - v, c + u - v, c + u + v, c - u + v, n);
    }
  return b.Finish();
}

MeshData MakeWedge() {
  MeshBuilder b;
  const float h = 0.5f;
  Vector3 bfl{-h, -h, -h}, bfr{h, -h, -h}, bbl{-h, -h, h}, bbr{h, -h, h};
  Vector3 tbl{-h, h, h}, tbr{h, h, h};
  b.FlatQuad(bfl, bfr, bbr, bbl, Vector3::Down());
  b.FlatQuad(bbl, bbr, tbr, tbl, Vector3::Forward());
  // The slope climbs from the bottom edge at z = -0.5 to the top edge at z = 0.5, so its normal
  // leans equally up and towards -z.
  b.FlatQuad(bfl, bfr, tbr, tbl, Vector3{0, 1, -1}.Normalized());
  b.FlatTriangle(bfl, bbl, tbl, Vector3::Left());
  b.FlatTriangle(bfr, bbr, tbr, Vector3::Right());
  return b.Finish();
}

// A surface of revolution around y: `profile` gives (radius, y, normal radial part, normal y)
// for each ring from the bottom to the top.
struct Ring {
  float radius, y, nr, ny;
};
// Needs at least two rings, as the v coordinate divides by their count less one, and takes them
// from bottom to top.
void Revolve(MeshBuilder& b, const std::vector<Ring>& rings, int segments) {
  std::vector<uint32_t> previous, current;
  for (size_t r = 0; r < rings.size(); ++r) {
    current.clear();
    // One vertex more than there are segments: the last repeats the first position but has u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int s = 0; s <= segments; ++s) {
      float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      float ca = std::cos(a), sa = std::sin(a);
      const Ring& g = rings[r];
      Vector3 p{g.radius * ca, g.y, g.radius * sa};
      Vector3 n = Vector3{g.nr * ca, g.ny, g.nr * sa}.Normalized();
      Vector2 uv{static_cast<float>(s) / static_cast<float>(segments),
                 static_cast<float>(r) / static_cast<float>(rings.size() - 1)};
      current.push_back(b.Vertex(p, n, uv));
    }
    if (!previous.empty())
      for (int s = 0; s < segments; ++s) {
        // Degenerate triangles at the poles have no area and are simply skipped.
        if (rings[r - 1].radius > 0) b.Triangle(previous[s], previous[s + 1], current[s + 1]);
        // Testing for more than zero also turns away a tiny negative radius, which the rounded
        // cosine can give at a pole.
        if (rings[r].radius > 0) b.Triangle(previous[s], current[s + 1], current[s]);
      }
    // This ring becomes the lower edge of the next band.
    std::swap(previous, current);
  }
}

// The rim has vertices of its own, because the side's vertices at the same places have radial
// normals and sharing them would round the edge.
void Cap(MeshBuilder& b, float y, float radius, float ny, int segments) {
  Vector3 n{0, ny, 0};
  uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::vector<uint32_t> rim;
  for (int s = 0; s <= segments; ++s) {
    float a = 2.0f * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    rim.push_back(b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n,
                           {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}));
  }
  for (int s = 0; s < segments; ++s) b.Triangle(centre, rim[s], rim[s + 1]);
}

constexpr int kSegments = 20;

MeshData MakeCylinder() {
  MeshBuilder b;
  Revolve(b, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, kSegments);
  Cap(b, -1, 0.5f, -1, kSegments);
  Cap(b, 1, 0.5f, 1, kSegments);
  return b.Finish();
}

// Rings of a half sphere of `radius` around height `centre`, from its pole towards the equator
// (`up` picks the top or bottom half).
void HalfSphereRings(std::vector<Ring>& rings, float radius, float centre, bool up, int steps) {
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    // Both halves run upwards, as Revolve wants: the lower one starts at its pole (90 degrees),
    // the upper one at the equator (0 degrees).
    float phi = up ? t * Mathf::PI * 0.5f : Mathf::PI * 0.5f * (1 - t);
    float c = std::cos(phi), s = std::sin(phi);
    float sign = up ? 1.0f : -1.0f;
    rings.push_back({radius * c, centre + sign * radius * s, c, sign * s});
  }
}

MeshData MakeSphere() {
  MeshBuilder b;
  std::vector<Ring> rings;
  HalfSphereRings(rings, 0.5f, 0, false, 6);
  // Both halves contain the equator, so one copy goes: 7 + 7 - 1 = 13 rings.
  rings.pop_back();
  HalfSphereRings(rings, 0.5f, 0, true, 6);
  Revolve(b, rings, kSegments);
  return b.Finish();
}

MeshData MakeCapsule() {
  MeshBuilder b;
  std::vector<Ring> rings;
  // Here both equators stay, at y = -0.5 and y = 0.5, and the band between them is the straight
  // wall. The whole is 2 high.
  HalfSphereRings(rings, 0.5f, -0.5f, false, 5);
  HalfSphereRings(rings, 0.5f, 0.5f, true, 5);
  Revolve(b, rings, kSegments);
  return b.Finish();
}

MeshData MakePlane() {
  MeshBuilder b;
  b.FlatQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, Vector3::Up());
  return b.Finish();
}

MeshData MakeQuad() {
  MeshBuilder b;
  b.FlatQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
             Vector3::Back());
  return b.Finish();
}

MeshData Make(MeshKind kind) {
  switch (kind) {
    case MeshKind::Cylinder:
      return MakeCylinder();
    case MeshKind::Sphere:
      return MakeSphere();
    case MeshKind::Capsule:
      return MakeCapsule();
    case MeshKind::Wedge:
      return MakeWedge();
    case MeshKind::Plane:
      return MakePlane();
    case MeshKind::Quad:
      return MakeQuad();
    default:
      return MakeBox();
  }
}

}  // namespace

std::string_view MeshKindName(MeshKind kind) {
  auto i = static_cast<size_t>(kind);
  // A value outside the table, negative ones included since the cast makes them huge, gets the
  // first name.
  return i < kNames.size() ? kNames[i] : kNames[0];
}

// The match is exact, case included. An unknown name gives Box, which the caller cannot tell from
// a real "Box".
MeshKind MeshKindFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<MeshKind>(i);
  return MeshKind::Box;
}

const MeshData& BuiltinMesh(MeshKind kind) {
  // A local static is initialised once even if several threads arrive together, and the references
  // returned stay valid until the program ends.
  static const std::array<MeshData, kMeshKindCount> meshes = [] {
    std::array<MeshData, kMeshKindCount> m;
    for (int i = 0; i < kMeshKindCount; ++i) m[i] = Make(static_cast<MeshKind>(i));
    return m;
  }();
  auto i = static_cast<size_t>(kind);
  return meshes[i < meshes.size() ? i : 0];
}

}  // namespace engine
