/*
 * Builds sprites, each a rectangle of a shared texture with a pivot, and expresses that rectangle
 * as fractions of the texture's size.
 */
#include "engine/image/Sprite.h"

#include <algorithm>

namespace engine {

Sprite Sprite::Whole(std::shared_ptr<const Texture> texture, Vector2 pivot) {
  // The size is read before the pointer is moved away below; no texture gives an empty rectangle.
  PixelRect rect{0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0};
  return Sprite{std::move(texture), rect, pivot};
}

Sprite Sprite::Create(std::shared_ptr<const Texture> texture, PixelRect rect, Vector2 pivot) {
  if (texture) {
    int x0 = std::clamp(rect.x, 0, texture->width()), y0 = std::clamp(rect.y, 0, texture->height());
    // With x0 as the lower limit the width cannot be negative: on a texture 64 wide, x -10 and
    // width 30 give 0 to 20.
    int x1 = std::clamp(rect.x + rect.width, x0, texture->width());
    int y1 = std::clamp(rect.y + rect.height, y0, texture->height());
    rect = {x0, y0, x1 - x0, y1 - y0};
  }
  return Sprite{std::move(texture), rect, pivot};
}

Vector2 Sprite::uvMin() const {
  if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0};
  return {static_cast<float>(rect.x) / texture->width(),
          static_cast<float>(rect.y) / texture->height()};
}

Vector2 Sprite::uvMax() const {
  if (!texture || texture->width() == 0 || texture->height() == 0) return {1, 1};
  return {static_cast<float>(rect.x + rect.width) / texture->width(),
          static_cast<float>(rect.y + rect.height) / texture->height()};
}

}  // namespace engine
