// What kind of picture a file is, told by its first bytes, and the size a picture may have;
// both are checked before any decoder sees more than the header.
#pragma once

#include <cstdint>
#include <span>

namespace engine::image_detail {

enum class PictureFormat { Unknown, Png, Jpeg };

PictureFormat FormatOf(std::span<const uint8_t> bytes);

// Within kMaxPictureSide and kMaxPicturePixels (engine/image/ImageCodec.h), and not empty.
bool SizeAllowed(int64_t width, int64_t height);

}  // namespace engine::image_detail
