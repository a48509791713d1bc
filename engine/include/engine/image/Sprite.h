// Sprites: a rectangle of a texture and a pivot, what an image widget shows.
#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/image/Texture.h"

namespace engine {

// A rectangle in texture pixels; (x, y) is its lower-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct Sprite {
  std::shared_ptr<const Texture> texture;
  PixelRect rect;
  // Within the rectangle, 0..1 on each axis; (0, 0) is its lower-left corner.
  Vector2 pivot{0.5f, 0.5f};

  // A sprite of the whole texture.
  static Sprite Whole(std::shared_ptr<const Texture> texture, Vector2 pivot = {0.5f, 0.5f});
  // A rectangle of the texture, clipped to it.
  static Sprite Create(std::shared_ptr<const Texture> texture, PixelRect rect,
                       Vector2 pivot = {0.5f, 0.5f});

  bool valid() const { return texture != nullptr; }
  // Texture coordinates (0..1) of the rectangle's lower-left and upper-right corners.
  Vector2 uvMin() const;
  Vector2 uvMax() const;
};

}  // namespace engine
