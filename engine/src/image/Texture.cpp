/*
 * Holds a picture as rows of 8-bit channels and gives access by pixel, by block or as raw bytes.
 * An id taken from a process-wide counter tells texture objects apart, while a version number
 * rises when the contents change, so the two together show whether something derived from a
 * texture is out of date. Block reads are clipped to the picture.
 */
#include "engine/image/Texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "engine/Log.h"

namespace engine {
namespace {

uint64_t NextTextureId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

uint8_t ToByte(float v) {
  // Adding a half rounds to the nearest byte instead of down: 0.5 gives 127.5, then 128. The clamp
  // keeps the sum below 256.
  return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

Texture::Texture(int width, int height, PixelFormat format)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      format_(format),
      id_(NextTextureId()) {
  pixels_.assign(static_cast<size_t>(width_) * height_ * channels(), 0);
}

Texture::Texture(int width, int height, PixelFormat format, std::vector<uint8_t> pixels)
    : format_(format), id_(NextTextureId()) {
  size_t expected = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * channels();
  // A buffer of the wrong length is logged and dropped before the size is set, so no size is
  // recorded that the pixels do not back.
  if (pixels.size() != expected) {
    Log::Error("texture of " + std::to_string(width) + " x " + std::to_string(height) + " got " +
               std::to_string(pixels.size()) + " bytes of pixels");
    return;
  }
  width_ = width, height_ = height;
  pixels_ = std::move(pixels);
}

Texture::Texture(const Texture& o)
    : width_(o.width_),
      height_(o.height_),
      format_(o.format_),
      pixels_(o.pixels_),
      id_(NextTextureId()) {}

// The target keeps its own id and raises its version, whereas a copy constructed from another
// texture gets a new id.
Texture& Texture::operator=(const Texture& o) {
  if (this != &o) {
    width_ = o.width_, height_ = o.height_, format_ = o.format_;
    pixels_ = o.pixels_;
    ++version_;
  }
  return *this;
}

std::span<uint8_t> Texture::MutablePixels() {
  // The version rises when the span is handed out, not when bytes are written, so ask for a new
  // span for each batch of edits.
  ++version_;
  return pixels_;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * channels()];
  return Color::Bytes(p[0], p[1], p[2], format_ == PixelFormat::RGBA8 ? p[3] : 255);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * channels()];
  p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b);
  if (format_ == PixelFormat::RGBA8) p[3] = ToByte(c.a);
  ++version_;
}

std::vector<Color> Texture::GetPixels(int x, int y, int width, int height) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // The block shrinks to what lies inside: x -2 with width 5 reads columns 0 to 2.
  int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
  std::vector<Color> out;
  if (x1 <= x0 || y1 <= y0) return out;
  out.reserve(static_cast<size_t>(x1 - x0) * (y1 - y0));
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) out.push_back(GetPixel(col, row));
  return out;
}

Texture Texture::Crop(int x, int y, int width, int height) const {
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + width, width_), y1 = std::min(y + height, height_);
  // Leaving here keeps the copy below from indexing an empty buffer.
  if (x1 <= x0 || y1 <= y0) return Texture(0, 0, format_);
  Texture out(x1 - x0, y1 - y0, format_);
  size_t rowBytes = static_cast<size_t>(out.width_) * channels();
  for (int row = y0; row < y1; ++row)
    std::memcpy(&out.pixels_[static_cast<size_t>(row - y0) * rowBytes],
                &pixels_[(static_cast<size_t>(row) * width_ + x0) * channels()], rowBytes);
  return out;
}

void Texture::FlipRows() {
  size_t rowBytes = static_cast<size_t>(width_) * channels();
  // With an odd height the middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
  for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels_.begin() + top * rowBytes, pixels_.begin() + (top + 1) * rowBytes,
                     pixels_.begin() + bottom * rowBytes);
  ++version_;
}

}  // namespace engine
