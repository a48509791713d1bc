/*
 * OnEnable stamps the frame, and Update, on a back press, compares against that stamp before it
 * looks for a box in front and calls the handler.
 */
#include "CloseOnBack.h"

#include "SceneAnimation.h"

void CloseOnBack::OnEnable() {
  openedFrame_ = world().time().frameCount();
}

void CloseOnBack::Update() {
  engine::World& w = world();
  if (!w.input().GetKeyDown(engine::Key::Back)) return;
  if (w.time().frameCount() == openedFrame_ || IsClosing(gameObject())) return;
  if (CoveredByLaterBox() || !target) return;
  target->CallMethod(method);
}

// Boxes are siblings on their canvas, drawn in order: a later open one is in front.
bool CloseOnBack::CoveredByLaterBox() const {
  const engine::GameObject* parent = gameObject().parent();
  if (!parent) return false;
  // Earlier siblings are drawn behind, so the search starts one past this box. A later box that is
  // already closing does not hold the key back.
  for (size_t i = gameObject().GetSiblingIndex() + 1; i < parent->childCount(); ++i) {
    const engine::GameObject* other = parent->GetChild(i);
    if (other && other->activeSelf() && other->GetComponent<CloseOnBack>() && !IsClosing(*other))
      return true;
  }
  return false;
}
