/*
 * Builds a graphic's triangles and lets the mesh modifiers on the same object change them
 * afterwards. A new colour marks the mesh for rebuilding, while a new tint only notes a layout
 * change and leaves the mesh as built.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine::ui {

void UiMesh::AddQuad(const UiVertex& ll, const UiVertex& ul, const UiVertex& ur,
                     const UiVertex& lr) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {ll, ul, ur, lr});
  // Two triangles share the ll-ur diagonal. With 8 vertices already present the indices are 8, 9,
  // 10 and 10, 11, 8.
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

void Graphic::SetTint(Color c) {
  if (SameBits(c, tint_)) return;
  tint_ = c;
  world().NoteLayoutChange();
}

RectTransform& Graphic::rectTransform() const {
  // The remembered rectangle counts only while it belongs to this same object.
  if (RectTransform* rt = rectTransform_.get(); rt && &rt->gameObject() == &gameObject())
    return *rt;
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  rectTransform_ = rt;
  return *rt;
}

// Compares component handles with those seen last time, so the casts run again only when the list
// has changed.
void Graphic::FindModifiers() {
  const auto components = gameObject().components();
  bool same = componentsSeen_.size() == components.size();
  for (size_t i = 0; same && i < components.size(); ++i)
    same = componentsSeen_[i] == components[i]->handle();
  if (same) return;
  componentsSeen_.clear();
  modifiers_.clear();
  for (size_t i = 0; i < components.size(); ++i) {
    componentsSeen_.push_back(components[i]->handle());
    if (dynamic_cast<MeshModifier*>(components[i].get()))
      modifiers_.push_back(static_cast<uint32_t>(i));
  }
}

void Graphic::Rebuild(const Rect& r) {
  mesh_.Clear();
  BuildMesh(mesh_, r);
  // The stored indices and the static_cast below hold only for the current component list, so they
  // are brought up to date just before use.
  FindModifiers();
  const auto components = gameObject().components();
  for (uint32_t i : modifiers_)
    if (auto* m = static_cast<MeshModifier*>(components[i].get()); m->isActiveAndEnabled())
      m->ModifyMesh(mesh_);
  builtFor_ = r;
  dirty_ = false;
  ++builds_;
}

}  // namespace engine::ui
