/*
 * Tells PNG and JPEG data apart by the signature at its start and limits the size a picture may
 * claim, so that a decoder can refuse it before allocating pixels.
 */
#include "image/PictureFormat.h"

#include <algorithm>
#include <array>

#include "engine/image/ImageCodec.h"

namespace engine::image_detail {

PictureFormat FormatOf(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  static constexpr std::array<uint8_t, 3> kJpeg = {0xff, 0xd8, 0xff};
  if (bytes.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), bytes.begin()))
    return PictureFormat::Png;
  if (bytes.size() >= kJpeg.size() && std::equal(kJpeg.begin(), kJpeg.end(), bytes.begin()))
    return PictureFormat::Jpeg;
  return PictureFormat::Unknown;
}

bool SizeAllowed(int64_t width, int64_t height) {
  // The sides are bounded first, so the product is taken only for positive, limited values.
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         width * height <= kMaxPicturePixels;
}

}  // namespace engine::image_detail
