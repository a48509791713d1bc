// The interface's icons, drawn by code at load time: small vector drawings (discs, rings,
// rounded bars, strokes and polygons) filled into a texture with anti-aliased edges.
//
// Drawn in code rather than from SVG files: the shapes are a handful each, they need no
// library or file at run time, the headless build and its tests get the very same pixels, and
// the icons' colours stay next to the palette they match.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/image/Sprite.h"

namespace content::icons {

enum class Icon {
  coin,
  key,
  hoverboard,
  headStart,
  scoreBooster,
  record,
  settings,
  pause,
  share,
  home,     // back to the menu
  ranking,  // the leaderboards
  lock,
  avatar,  // a player without a picture of his own
  sale,    // a character or hoverboard offered for less
};

// The icon's sprite, drawn once and kept (the same texture for every image that shows it).
const engine::Sprite& Get(Icon icon);

// A square picture that shapes are painted onto, in units of its side: (0, 0) the lower-left
// corner, (1, 1) the upper-right one.
class Canvas {
 public:
  explicit Canvas(int pixels);
  void Disc(engine::Vector2 centre, float radius, engine::Color color);
  void Ring(engine::Vector2 centre, float radius, float width, engine::Color color);
  // A rectangle with rounded corners, from its lower-left to its upper-right corner.
  void Box(engine::Vector2 from, engine::Vector2 to, float corner, engine::Color color);
  // A stroke with round ends.
  void Line(engine::Vector2 from, engine::Vector2 to, float width, engine::Color color);
  // A convex or concave polygon (even-odd rule).
  void Polygon(const std::vector<engine::Vector2>& points, engine::Color color);
  engine::Sprite Finish();

 private:
  template <class Inside>
  void Paint(engine::Vector2 min, engine::Vector2 max, engine::Color color, Inside inside);
  int size_;
  std::vector<engine::Color> pixels_;
};

}  // namespace content::icons
