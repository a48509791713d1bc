// The built-in meshes on the GPU: one vertex array per mesh kind, its instance attributes fed
// from one buffer of per-object data that is refilled every frame.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace app {

// Whether every triangle has one normal at all three corners (a box's, unlike a sphere's), so
// that its light can be worked out per vertex with the same result as per pixel.
bool EveryFaceFlat(const engine::MeshData& data);

class MeshBuffers {
 public:
  MeshBuffers() = default;
  ~MeshBuffers();
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;

  // Uploads every mesh kind; done once, before the first frame.
  void Upload();
  // Replaces the instance data of the frame.
  void SetInstances(std::span<const engine::render::Instance> instances);
  // Draws `count` instances of a mesh starting at instance `first` of the frame's data.
  void Draw(engine::MeshKind kind, uint32_t first, uint32_t count);
  // EveryFaceFlat of the mesh kind's geometry.
  bool FlatFaces(engine::MeshKind kind) const {
    auto k = static_cast<size_t>(kind);
    return k < meshes_.size() && meshes_[k].flatFaces;
  }

 private:
  struct Gpu {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    bool flatFaces = false;
  };
  void PointInstances(uint32_t first);

  std::array<Gpu, engine::kMeshKindCount> meshes_{};
  GLuint instanceBuffer_ = 0;
  bool baseInstance_ = false;
  size_t instanceCapacity_ = 0;
};

}  // namespace app
