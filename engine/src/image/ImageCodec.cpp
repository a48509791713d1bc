/*
 * Decodes PNG and JPEG bytes and encodes textures to either format. Decoding picks the decoder
 * from the content of the bytes and reports refusals in the result's error text. Encoding first
 * copies the pixels into tightly packed rows with the top one first, then lets stb write the file
 * through a callback into a byte vector.
 */
#include "engine/image/ImageCodec.h"

#ifdef __EMSCRIPTEN__
// The browser build has stb's headers but not the compiled library the desktop links: its
// writer is compiled here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#endif
#include <stb_image_write.h>

#include <cstring>

#include "image/PictureDecoders.h"
#include "image/PictureFormat.h"

namespace engine {
namespace {

// stb hands over the file in pieces, possibly many, so each is added after the last; `context` is
// the output vector given to the write call.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// stb writes the first row at the top of the file; ours is the bottom row.
std::vector<uint8_t> TopRowFirst(const Texture& t, int channels) {
  std::vector<uint8_t> out(static_cast<size_t>(t.width()) * t.height() * channels);
  std::span<const uint8_t> src = t.pixels();
  for (int y = 0; y < t.height(); ++y) {
    // Rows are mirrored: in a texture of height 4, output row 0 comes from source row 3.
    const uint8_t* row = &src[static_cast<size_t>(t.height() - 1 - y) * t.width() * t.channels()];
    uint8_t* dst = &out[static_cast<size_t>(y) * t.width() * channels];
    if (channels == t.channels()) {
      std::memcpy(dst, row, static_cast<size_t>(t.width()) * channels);
      continue;
    }
    // Copies the leading channels of each pixel, so going from 4 to 3 drops the fourth.
    for (int x = 0; x < t.width(); ++x)
      for (int c = 0; c < channels; ++c) dst[x * channels + c] = row[x * t.channels() + c];
  }
  return out;
}

}  // namespace

DecodedImage DecodeImage(std::span<const uint8_t> bytes) {
  DecodedImage result;
  if (bytes.empty()) {
    result.error = "no picture data";
    return result;
  }
  // Checked before any decoder runs, so an oversized input costs no decoding work.
  if (bytes.size() > kMaxPictureBytes) {
    result.error = "picture file too large";
    return result;
  }
  switch (image_detail::FormatOf(bytes)) {
    case image_detail::PictureFormat::Png:
      return image_detail::DecodePng(bytes);
    case image_detail::PictureFormat::Jpeg:
      return image_detail::DecodeJpeg(bytes);
    case image_detail::PictureFormat::Unknown:
      break;
  }
  result.error = "not a PNG or JPEG file";
  return result;
}

std::vector<uint8_t> EncodeJpeg(const Texture& texture, int quality) {
  std::vector<uint8_t> out;
  // A texture without pixels gives an empty result; it also keeps TopRowFirst from taking the
  // address of an element in an empty buffer.
  if (texture.width() == 0 || texture.height() == 0) return out;
  // JPEG has no alpha, so three channels are written whatever a four-channel texture holds there.
  std::vector<uint8_t> rows = TopRowFirst(texture, 3);
  stbi_write_jpg_to_func(AppendBytes, &out, texture.width(), texture.height(), 3, rows.data(),
                         Mathf::Clamp(quality, 1, 100));
  return out;
}

std::vector<uint8_t> EncodePng(const Texture& texture) {
  std::vector<uint8_t> out;
  if (texture.width() == 0 || texture.height() == 0) return out;
  int channels = texture.channels();
  std::vector<uint8_t> rows = TopRowFirst(texture, channels);
  // The last argument is the row stride in bytes; the rows have no padding, so a width of 10 with
  // 4 channels gives 40.
  stbi_write_png_to_func(AppendBytes, &out, texture.width(), texture.height(), channels,
                         rows.data(), texture.width() * channels);
  return out;
}

}  // namespace engine
