// A colour blend over an interface label's or image's geometry: vertical (EndColor at the
// bottom, StartColor at the top) or horizontal (EndColor at the left, StartColor at the right).
#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
  engine::Color ToColor() const { return engine::Color::Bytes(r, g, b, a); }
  static Color32 From(engine::Color c);
};

class Gradient : public engine::Script<Gradient, engine::ui::MeshModifier> {
 public:
  enum class Type : int32_t { Vertical = 0, Horizontal = 1 };

  Type GradientType = Type::Vertical;
  float Offset = 0;  // subtracted from the blend factor: a positive offset widens the EndColor side
  Color32 StartColor{255, 255, 255, 255};
  Color32 EndColor{0, 0, 0, 255};

  // Changed colours apply at the next geometry rebuild; this asks for one.
  void SetEndColor(Color32 c) {
    EndColor = c;
    SetGraphicDirty();
  }
  void SetStartColor(Color32 c) {
    StartColor = c;
    SetGraphicDirty();
  }

  void ModifyMesh(engine::ui::UiMesh& mesh) override;
};
