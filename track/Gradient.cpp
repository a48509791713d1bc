/*
 * Recolours a mesh in two passes: the first finds its extent along the chosen axis, the second
 * blends each vertex between the two end colours by its place there.
 */
#include "Gradient.h"

#include <algorithm>

Color32 Color32::From(engine::Color c) {
  auto byte = [](float v) {
    // Adding a half before the cast rounds to nearest: 0.5 gives 128, where truncation would give
    // 127.
    return static_cast<uint8_t>(engine::Mathf::Clamp01(v) * 255.0f + 0.5f);
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Gradient::ModifyMesh(engine::ui::UiMesh& mesh) {
  if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
  const bool vertical = GradientType == Type::Vertical;
  float lo = vertical ? mesh.vertices[0].position.y : mesh.vertices[0].position.x, hi = lo;
  for (const auto& v : mesh.vertices) {
    float c = vertical ? v.position.y : v.position.x;
    lo = std::min(lo, c);
    hi = std::max(hi, c);
  }
  const float extent = hi - lo;
  auto blend = [](uint8_t from, uint8_t to, float t) {
    return static_cast<uint8_t>(static_cast<float>(from) + (static_cast<float>(to) - from) * t);
  };
  // With an Offset of 0.25, a vertex halfway along gets t = 0.25, so it is three quarters
  // EndColor.
  for (auto& v : mesh.vertices) {
    float c = vertical ? v.position.y : v.position.x;
    // A flat element has no blend axis: it takes the start colour throughout.
    float t = extent > 0 ? engine::Mathf::Clamp01((c - lo) / extent - Offset) : 1.0f;
    Color32 mixed{blend(EndColor.r, StartColor.r, t), blend(EndColor.g, StartColor.g, t),
                  blend(EndColor.b, StartColor.b, t), blend(EndColor.a, StartColor.a, t)};
    // Replaces the vertex's earlier colour, alpha included, rather than tinting it.
    v.color = mixed.ToColor();
  }
}
