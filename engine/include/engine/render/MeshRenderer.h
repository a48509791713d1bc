// Draws one of the built-in meshes with a material at its object's placement.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/render/ListSlot.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Script<MeshRenderer, render::Listed<MeshRenderer>> {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshKind mesh, std::shared_ptr<Material> material);
  // A copy shares the original's shared material; a material of the original's own is copied.
  MeshRenderer(const MeshRenderer& o);

  MeshKind mesh() const { return mesh_; }
  void SetMesh(MeshKind mesh) { mesh_ = mesh; }

  // The material as it is shared with other renderers; null draws plain white.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material: the first call copies the shared one, so changes stay here.
  Material& material();

 private:
  MeshKind mesh_ = MeshKind::Box;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
