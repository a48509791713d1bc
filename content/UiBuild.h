// Small builders for interface objects, so scene code reads as a layout.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "floor/AllLanguages.h"

class ButtonStatus;

namespace content::ui {

// Where a widget sits in its parent: anchors (fractions of the parent), size and offset of its
// pivot from the anchors, in canvas units of the 480 x 800 reference screen.
struct Place {
  engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  engine::Vector2 size{100, 100};
  engine::Vector2 position{0, 0};
  engine::Vector2 pivot{0.5f, 0.5f};

  static Place Fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }
  static Place At(engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position = {}) {
    return {anchor, anchor, size, position};
  }
  // By its anchor corner: `anchor` is both the anchor and the pivot.
  static Place Corner(engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    return {anchor, anchor, size, position, anchor};
  }
  // Stretched over a band of the parent's width (fractions `from` to `to`) at a height from
  // its foot, `gap` units between neighbours.
  static Place Band(float from, float to, float y, float height, float gap) {
    return {{from, 0}, {to, 0}, {-gap, height}, {0, y}, {0.5f, 0}};
  }
};

engine::GameObject* Canvas(engine::World& w, const std::string& name, int sortingOrder = 0,
                           engine::GameObject* parent = nullptr);
// An empty rectangle (a container).
engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, const Place& place);
engine::ui::Image* Image(engine::GameObject* parent, const std::string& name, const Place& place,
                         engine::Color color);
// A label that is no touch target.
engine::ui::Text* Label(engine::GameObject* parent, const std::string& name, const Place& place,
                        const std::string& text, int fontSize,
                        engine::Color color = engine::Color::White(),
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// A button showing `icon` (a child image "Icon", `iconSize` units square) and, when `text` is
// not empty, a label beside it.
engine::ui::Button* IconButton(engine::GameObject* parent, const std::string& name,
                               const Place& place, engine::Color color, const engine::Sprite& icon,
                               float iconSize, const std::string& text, int fontSize,
                               engine::Component* target, const std::string& method);
// The label of a button made by TextButton.
engine::ui::Text* ButtonLabel(engine::ui::Button* button);
// The text of `key` in the current language, for labels built before the language refresh.
const std::string& Tr(const AllLanguages::Texts& key);
// Makes `label` show `key` in the current language from the start and after every language
// change (font B for long descriptions); returns the label.
engine::ui::Text* Localized(engine::ui::Text* label, const AllLanguages::Texts& key,
                            bool fontB = false);

// A coloured button with a centred label whose click calls `method` (by name) on `target`
// (no call without a target).
engine::ui::Button* TextButton(engine::GameObject* parent, const std::string& name,
                               const Place& place, engine::Color color, const std::string& text,
                               int fontSize, engine::Component* target, const std::string& method);

// The foot of a page between runs: home (a house, ButtonGoHomeClick), play (ButtonPlayClick) and
// ranking (a podium, ButtonRankClick) on `page`; returns the play button's label.
engine::ui::Text* PageFootButtons(engine::GameObject* canvas, engine::Component* page);
// Gives a button made by TextButton or IconButton its two looks (ButtonStatus): its colours now
// when enabled, greyed when disabled. It starts enabled.
ButtonStatus* AddButtonStatus(engine::ui::Button* button);
// The sale badge an item on sale points to (a template holding the badge picture).
engine::GameObject* SaleBadge(engine::World& w);

}  // namespace content::ui
