/*
 * Decodes a PNG held in memory into a Texture through libpng's simplified API. The header is read
 * first and its size checked; then the output format is chosen, a buffer is sized to match and the
 * pixels are read into it. A step that fails returns early with a message in the result, and ok is
 * set only at the end.
 */
#include <png.h>

#include <vector>

#include "image/PictureDecoders.h"
#include "image/PictureFormat.h"

namespace engine::image_detail {

DecodedImage DecodePng(std::span<const uint8_t> bytes) {
  DecodedImage result;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    result.error = image.message[0] ? image.message : "corrupt PNG";
    png_image_free(&image);
    return result;
  }
  // The unsigned sides are compared as 64-bit values, so the casts to int below see only sizes
  // that passed.
  if (!SizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    result.error = "picture too large";
    return result;
  }
  // Greyscale comes out as RGB; any kind of transparency as RGBA.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const int channels = alpha ? 4 : 3;
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
  // A negative stride stores the bottom row first, as Texture does.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), -width * channels, nullptr)) {
    result.error = image.message[0] ? image.message : "corrupt PNG";
    png_image_free(&image);
    return result;
  }
  result.texture =
      Texture(width, height, alpha ? PixelFormat::RGBA8 : PixelFormat::RGB8, std::move(pixels));
  result.ok = true;
  return result;
}

}  // namespace engine::image_detail
