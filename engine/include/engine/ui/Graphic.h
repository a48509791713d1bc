// What a widget draws: a mesh of coloured, textured triangles in its rectangle's space.
//
// A Graphic (image, raw image, text label) builds its mesh when something it shows changed and
// hands it to the mesh modifiers on its object (MeshModifier, for effects such as a colour
// gradient) before the renderer sees it. Colours: `color` is the widget's own colour, baked into
// the vertices; `tint` is set by a button or input field for its pressed or disabled look and is
// multiplied in when drawing, so game code that paints a widget and the button that tints it do
// not fight.
//
// raycastTarget makes the widget catch the pointer, also when it is fully transparent (a
// full-screen tap area is a transparent image).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Blocks.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/image/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

struct UiVertex {
  Vector2 position;  // rectangle space, relative to the pivot
  Vector2 uv;
  Color color;
};

// Triangles: every three indices make one.
struct UiMesh {
  BlockVector<UiVertex> vertices;
  BlockVector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners lower-left, upper-left, upper-right, lower-right.
  void AddQuad(const UiVertex& ll, const UiVertex& ul, const UiVertex& ur, const UiVertex& lr);
  void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

class Graphic;

// Changes a widget's vertices after the widget built them. Only active, enabled modifiers run.
// A modifier whose own settings changed calls SetGraphicDirty so the widget builds again.
class MeshModifier : public Component {
 public:
  virtual void ModifyMesh(UiMesh& mesh) = 0;
  void SetGraphicDirty();
  void OnEnable() override { SetGraphicDirty(); }
  void OnDisable() override { SetGraphicDirty(); }
};

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c);
  Color tint() const { return tint_; }
  // A new tint is a layout change (World::layoutChanges): the draw list carries it.
  void SetTint(Color c);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The rectangle on the same object (added when missing: widgets are best made with
  // AddWidget, see Widgets.h, so it exists before anything asks).
  RectTransform& rectTransform() const;
  // The mesh to draw, rebuilt first when anything it shows changed (also the rectangle's size).
  const UiMesh& mesh() { return MeshFor(rectTransform().rect()); }
  // The same for a rectangle the caller already has (the layout pass).
  const UiMesh& MeshFor(const Rect& rect) {
    if (dirty_ || !(rect == builtFor_) || NeedsRebuild(rect)) Rebuild(rect);
    return mesh_;
  }
  void SetVerticesDirty() { dirty_ = true; }
  // How often the mesh was built, for tests and statistics.
  uint64_t meshBuilds() const { return builds_; }

  // The texture the renderer binds: null draws the vertex colours alone (text labels draw
  // glyphs from the text service instead, see Text.h).
  virtual const Texture* mainTexture() const { return nullptr; }
  // Whether a point in rectangle space catches the pointer; `rect` is the widget's rectangle.
  virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }

 protected:
  // Sets a field the mesh depends on; true (and the mesh marked for rebuilding) if it changed.
  template <class T>
  bool Change(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    dirty_ = true;
    return true;
  }
  virtual void BuildMesh(UiMesh& mesh, const Rect& rect) = 0;
  // True when the mesh must be rebuilt for reasons only the subclass knows.
  virtual bool NeedsRebuild(const Rect&) { return false; }

 private:
  Color color_ = Color::White();
  Color tint_ = Color::White();
  bool raycastTarget_ = true;
  bool dirty_ = true;
  Rect builtFor_{};
  mutable Ref<RectTransform> rectTransform_;
  uint64_t builds_ = 0;
  UiMesh mesh_;
  // The object's components when the modifiers among them were last looked for, and the places
  // of those modifiers: a text that changes often rebuilds without a cast per component.
  BlockVector<Handle> componentsSeen_;
  BlockVector<uint32_t> modifiers_;

  void Rebuild(const Rect& rect);
  void FindModifiers();
};

}  // namespace engine::ui
