/*
 * Makes the simple shapes that scenery and pages are assembled from: Paint creates a named
 * material, and Shape hangs a mesh drawn with it under a parent, so a caller can pass one material
 * to several shapes.
 */
#include "LookParts.h"

#include "engine/render/MeshRenderer.h"

namespace content::look {

engine::GameObject* Shape(engine::World& w, engine::GameObject* parent, const std::string& name,
                          engine::MeshKind mesh, engine::Vector3 at, engine::Vector3 scale,
                          const std::shared_ptr<engine::Material>& material) {
  engine::GameObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->transform().SetLocalScale(scale);
  o->AddComponent<engine::MeshRenderer>(mesh, material);
  return o;
}

std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color color,
                                        engine::ShaderKind shader) {
  return engine::Material::Create(name, color, shader);
}

}  // namespace content::look
