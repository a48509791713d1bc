/*
 * Start records how much wider the background is than the label. Update then sizes the background
 * from the text's length and the label from the background.
 */
#include "AutoScaleUILabel.h"

#include "engine/ui/Text.h"

namespace {
engine::ui::RectTransform* RectOf(engine::Component& c) {
  return c.gameObject().GetComponent<engine::ui::RectTransform>();
}
}  // namespace

// Plain ASCII counts 1 per byte, and a four-byte character counts 2 in all.
int AutoScaleUILabel::TextUnits(const std::string& utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
    units += byte >= 0xF0 ? 2 : 1;        // beyond the basic plane: a surrogate pair
  }
  return units;
}

void AutoScaleUILabel::Start() {
  myText = gameObject().GetComponent<engine::ui::Text>();
  engine::ui::RectTransform* own = RectOf(*this);
  if (background && own) deltaWidth = background->size().x - own->size().x;
}

void AutoScaleUILabel::Update() {
  if (!background || !myText) return;
  // With the defaults, three characters give 100 + 7 * 3 = 121 units.
  const float width = widthStart + widthPerUnit * static_cast<float>(TextUnits(myText->text()));
  background->SetWidth(width);
  if (engine::ui::RectTransform* own = RectOf(*this))
    own->SetSize({width - deltaWidth, background->size().y});
}
