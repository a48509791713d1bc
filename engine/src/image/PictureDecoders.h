// The two decoders behind DecodeImage: libpng's and libjpeg-turbo's, libraries made to read
// files from anywhere. Each reads the header first and refuses a size SizeAllowed() does not
// allow before it decodes anything.
#pragma once

#include <cstdint>
#include <span>

#include "engine/image/ImageCodec.h"

namespace engine::image_detail {

DecodedImage DecodePng(std::span<const uint8_t> bytes);
DecodedImage DecodeJpeg(std::span<const uint8_t> bytes);

}  // namespace engine::image_detail
