// Reading and writing picture files: PNG and JPEG in, PNG and JPEG out.
//
// Decoding never throws and never trusts the bytes: a truncated, corrupt or unknown file gives an
// error text instead of a texture. Only PNG and JPEG files are decoded, told by their first bytes,
// and only up to the bounds below, checked before anything is decoded. Greyscale pictures come out
// as RGB, greyscale with alpha as RGBA; rows are stored bottom row first, as Texture does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

namespace engine {

// Avatars and screenshots are far smaller; a file beyond these is refused as it stands.
inline constexpr size_t kMaxPictureBytes = 16u << 20;
inline constexpr int kMaxPictureSide = 8192;           // pixels, either way
inline constexpr int64_t kMaxPicturePixels = 1 << 24;  // width x height

struct DecodedImage {
  bool ok = false;
  std::string error;  // why not, when !ok
  Texture texture{0, 0};
};

DecodedImage DecodeImage(std::span<const uint8_t> bytes);
// JPEG keeps no alpha: an RGBA texture is written as RGB. `quality` is 1..100.
std::vector<uint8_t> EncodeJpeg(const Texture& texture, int quality = 90);
std::vector<uint8_t> EncodePng(const Texture& texture);

}  // namespace engine
