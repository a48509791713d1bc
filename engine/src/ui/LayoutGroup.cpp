#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void VerticalLayoutGroup::Arrange() {
  auto* own = GetComponent<RectTransform>();
  if (!own) return;
  float top = 0;
  bool first = true;
  for (size_t i = 0; i < gameObject().childCount(); ++i) {
    GameObject* child = gameObject().GetChild(i);
    if (!child->activeSelf()) continue;
    auto* row = child->GetComponent<RectTransform>();
    if (!row) continue;
    if (!first) top += spacing;
    first = false;
    const auto* element = child->GetComponent<LayoutElement>();
    const float height = element ? element->preferredHeight : row->sizeDelta().y;
    row->SetSizeDelta({row->sizeDelta().x, height});
    // With both at their tops, the row's anchor point does not move with the group's height:
    // its local position is its place in the stack.
    Vector3 local = row->transform().localPosition();
    row->transform().SetLocalPosition({local.x, -top, local.z});
    top += height;
  }
  own->SetSizeDelta({own->sizeDelta().x, top});
}

}  // namespace engine::ui
