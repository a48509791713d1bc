#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"

namespace engine::ui {

void UiMesh::AddQuad(const UiVertex& ll, const UiVertex& ul, const UiVertex& ur,
                     const UiVertex& lr) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {ll, ul, ur, lr});
  indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void UiMesh::AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshModifier::SetGraphicDirty() {
  for (Graphic* g : gameObject().GetComponents<Graphic>()) g->SetVerticesDirty();
}

void Graphic::SetColor(Color c) {
  if (c == color_) return;
  color_ = c;
  dirty_ = true;
}

RectTransform& Graphic::rectTransform() const {
  if (RectTransform* rt = rectTransform_.get(); rt && &rt->gameObject() == &gameObject())
    return *rt;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rectTransform_ = rt;
  return *rt;
}

const UiMesh& Graphic::MeshFor(const Rect& r) {
  if (dirty_ || !(r == builtFor_) || NeedsRebuild(r)) {
    mesh_.Clear();
    BuildMesh(mesh_, r);
    for (const auto& c : gameObject().components())
      if (auto* m = dynamic_cast<MeshModifier*>(c.get()); m && m->isActiveAndEnabled())
        m->ModifyMesh(mesh_);
    builtFor_ = r;
    dirty_ = false;
    ++builds_;
  }
  return mesh_;
}

}  // namespace engine::ui
