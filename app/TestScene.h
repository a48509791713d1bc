// The renderer's test scene, "test": lit meshes of every kind on a ground plane under a sky with
// fog, a blob shadow, and two text lines on dark panels, one Arabic and one Japanese. The
// screenshot test and a look by eye both use it; the numbers below say where things are on a
// 480 x 800 screen (pixels, origin at the bottom left).
#pragma once

#include "engine/Math.h"

namespace engine {
class World;
}

namespace app::test_scene {

inline constexpr const char* kName = "test";

// A point on the lit front face of the red box, and one in the sky above the text.
inline constexpr engine::Vector2 kRedBoxFace{205, 380};
inline constexpr engine::Vector2 kSky{240, 790};
// Panels behind the two text lines (x, y of the lower-left corner, width, height).
struct PanelRect {
  float x, y, width, height;
};
inline constexpr PanelRect kArabicPanel{40, 680, 400, 70};
inline constexpr PanelRect kJapanesePanel{40, 590, 400, 70};
inline constexpr engine::Color kPanelColor{0.08f, 0.10f, 0.16f, 1};
// A second camera looks down on the scene from above into a small texture, shown here (as the
// online race shows its live picture).
inline constexpr PanelRect kLivePicture{364, 16, 100, 150};

void Register(engine::World& world);

}  // namespace app::test_scene
