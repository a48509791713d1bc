// The steps the layout pass takes for every widget of every frame, inline in it: each checks its
// inputs and goes to the slower half (RectTransform.cpp) only when one changed.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

inline const RectTransform::Parts& RectTransform::parts() {
  const Parts& p = parts_;
  bool valid =
      p.owner == gameObject().handle() && p.componentCount == gameObject().components().size();
  // A part that was destroyed since (its Ref reads null) means the list is stale too.
  for (const Ref<Graphic>& g : p.graphics) valid = valid && g;
  valid = valid && (!p.mask.handle() || p.mask) && (!p.canvas.handle() || p.canvas) &&
          (!p.group.handle() || p.group);
  return valid ? p : FindParts();
}

inline RectTransform* RectTransform::ChildRect(size_t index, const GameObject& child) {
  if (index < children_.size()) {
    const ChildSlot& slot = children_[index];
    if (slot.object == child.handle() && slot.rect) {
      // Still alive and not going: nothing before it can have become a rectangle since.
      auto* rt = static_cast<RectTransform*>(Object::Resolve(slot.rect));
      if (rt && !rt->isDestroying()) return rt;
    }
  }
  return FindChildRect(index, child);
}

inline const Matrix4x4& RectTransform::PlaceUnder(const Matrix4x4& parentMatrix,
                                                  uint64_t parentStamp) {
  const Transform& t = transform();
  Placement& p = placement_;
  if (p.known && SameBits(p.position, t.localPosition()) &&
      SameBits(p.rotation, t.localRotation()) && SameBits(p.scale, t.localScale())) {
    if (parentStamp != 0 && p.parentStamp == parentStamp) return screenMatrix_;
    if (SameBits(p.parent, parentMatrix)) {
      p.parentStamp = parentStamp;
      return screenMatrix_;
    }
  }
  Place(parentMatrix, parentStamp, t);
  return screenMatrix_;
}

}  // namespace engine::ui
