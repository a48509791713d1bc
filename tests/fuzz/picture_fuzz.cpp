// The picture decoder: any bytes give a texture of the size the picture says, or an error.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/image/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::DecodedImage image = engine::DecodeImage(std::span<const uint8_t>(data, size));
  if (!image.ok) {
    if (image.error.empty()) std::abort();
    return 0;
  }
  const engine::Texture& t = image.texture;
  if (t.width() <= 0 || t.height() <= 0 || t.width() > engine::kMaxPictureSide ||
      t.height() > engine::kMaxPictureSide)
    std::abort();
  if (t.pixels().size() != static_cast<size_t>(t.width()) * t.height() * t.channels()) std::abort();
  return 0;
}
