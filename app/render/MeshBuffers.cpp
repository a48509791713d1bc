/*
 * Keeps each mesh kind's fixed geometry in its own vertex array and the per-object data in one
 * shared instance buffer. Upload comes first, with a current GL context, since it creates the
 * arrays and buffers. SetInstances then fills the instance buffer before the Draw calls that read
 * ranges of it. Where base instances are available the range's start goes into the draw call;
 * otherwise PointInstances moves the attribute pointers before each draw.
 */
#include "render/MeshBuffers.h"

#include <cstddef>

namespace app {

using engine::render::Instance;

namespace {
constexpr GLuint kModelAttribute = 3;  // four columns: 3..6
constexpr GLuint kColorAttribute = 7;
}  // namespace

// Normals are compared exactly, so corners that differ by rounding alone count as not flat. An
// empty mesh or an index past the vertices gives false.
bool EveryFaceFlat(const engine::MeshData& data) {
  const auto& v = data.vertices;
  auto sameNormal = [&](uint32_t a, uint32_t b) {
    return v[a].normal.x == v[b].normal.x && v[a].normal.y == v[b].normal.y &&
           v[a].normal.z == v[b].normal.z;
  };
  // Indices after the last whole triangle are ignored: with 7 indices, i takes 0 and 3.
  for (size_t i = 0; i + 2 < data.indices.size(); i += 3) {
    const uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
    if (a >= v.size() || b >= v.size() || c >= v.size()) return false;
    if (!sameNormal(a, b) || !sameNormal(a, c)) return false;
  }
  return !data.indices.empty();
}

// GL ignores the deletion of name 0, so this also holds when Upload never ran.
MeshBuffers::~MeshBuffers() {
  for (Gpu& g : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertices);
    glDeleteBuffers(1, &g.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
}

void MeshBuffers::Upload() {
  // A driver with base instances (OpenGL 4.2) draws from an instance offset without the vertex
  // arrays changing; changing them every draw makes Mesa rebuild its vertex fetch after a few
  // frames (a 30 to 60 ms stall on the software renderer).
  baseInstance_ = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_base_instance");
  glGenBuffers(1, &instanceBuffer_);
  for (int k = 0; k < engine::kMeshKindCount; ++k) {
    const engine::MeshData& data = engine::BuiltinMesh(static_cast<engine::MeshKind>(k));
    Gpu& g = meshes_[k];
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(engine::MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(engine::MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, uv)));
    glGenBuffers(1, &g.indices);
    // The vertex array records this binding, so Draw gets the right indices by binding the array
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(data.indices.size());
    g.flatFaces = EveryFaceFlat(data);
    // A divisor of 1 advances these attributes once per instance instead of once per vertex.
    for (GLuint a = kModelAttribute; a <= kColorAttribute; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    // The pointers refer to the buffer's name, not its storage, so SetInstances can reallocate it
    // without setting them again.
    PointInstances(0);
  }
  glBindVertexArray(0);
}

void MeshBuffers::SetInstances(std::span<const Instance> instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  size_t bytes = instances.size() * sizeof(Instance);
  if (bytes > instanceCapacity_) {
    // Twice the need, and at least 64 instances: 10 instances reserve 64, while 100 reserve 200
    // and leave room to double before the next growth.
    instanceCapacity_ = std::max<size_t>(bytes * 2, 64 * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  } else {
    // Orphaning: the driver may keep drawing from last frame's storage.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Changes whichever vertex array is bound, so the caller binds the mesh's array first.
void MeshBuffers::PointInstances(uint32_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = sizeof(Instance);
  const size_t base = static_cast<size_t>(first) * sizeof(Instance);
  // The matrix takes four attributes of four floats, 16 bytes apart: column 2 is attribute 5, at
  // byte 32 of the model.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, model) + c * 16));
  glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
}

void MeshBuffers::Draw(engine::MeshKind kind, uint32_t first, uint32_t count) {
  auto k = static_cast<size_t>(kind);
  if (k >= meshes_.size() || count == 0) return;
  const Gpu& g = meshes_[k];
  glBindVertexArray(g.vao);
  if (baseInstance_) {
    // The base instance shifts only the per-instance attributes: first 10 and count 3 read
    // instances 10 to 12.
    glDrawElementsInstancedBaseInstance(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(count), first);
    return;
  }
  PointInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
}

}  // namespace app
