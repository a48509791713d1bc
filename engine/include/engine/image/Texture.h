// Textures: pictures in memory, 8 bits per channel, RGB or RGBA.
//
// Row 0 is the BOTTOM row and x grows to the right, so pixel (0, 0) is the lower-left corner, as
// sprite rectangles and the renderer's texture coordinates count. Every texture has an id of its
// own (a copy gets a new one) and a version that goes up whenever its pixels change, so the
// renderer knows when to upload it again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PixelFormat { RGB8, RGBA8 };

inline constexpr int ChannelCount(PixelFormat f) {
  return f == PixelFormat::RGB8 ? 3 : 4;
}

class Texture {
 public:
  // A texture of transparent black (RGBA) or black (RGB) pixels; sizes below 0 count as 0.
  Texture(int width, int height, PixelFormat format = PixelFormat::RGBA8);
  // Takes rows bottom to top; `pixels` must hold width * height * channels bytes, otherwise the
  // texture is made empty-sized 0 x 0 and the mismatch is logged.
  Texture(int width, int height, PixelFormat format, std::vector<uint8_t> pixels);
  Texture(const Texture& o);
  Texture& operator=(const Texture& o);
  Texture(Texture&& o) noexcept = default;
  Texture& operator=(Texture&& o) noexcept = default;

  int width() const { return width_; }
  int height() const { return height_; }
  PixelFormat format() const { return format_; }
  int channels() const { return ChannelCount(format_); }
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  std::span<const uint8_t> pixels() const { return pixels_; }
  // Write access; counts as a change.
  std::span<uint8_t> MutablePixels();

  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Pixels of a rectangle (clipped to the texture), row by row from its bottom row.
  std::vector<Color> GetPixels(int x, int y, int width, int height) const;
  // A new texture of the same format holding a rectangle of this one (clipped to it).
  Texture Crop(int x, int y, int width, int height) const;
  // Turns the rows upside down (for data that comes top row first).
  void FlipRows();

 private:
  int width_ = 0, height_ = 0;
  PixelFormat format_ = PixelFormat::RGBA8;
  std::vector<uint8_t> pixels_;
  uint64_t id_ = 0;
  uint64_t version_ = 1;
};

}  // namespace engine
