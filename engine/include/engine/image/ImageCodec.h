// Reading and writing picture files: PNG and JPEG in, PNG and JPEG out.
//
// Decoding never throws and never trusts the bytes: a truncated, corrupt or unknown file gives an
// error text instead of a texture. Greyscale pictures come out as RGB, greyscale with alpha as
// RGBA; rows are stored bottom row first, as Texture does.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

namespace engine {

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
