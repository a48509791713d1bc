#include "engine/image/ImageCodec.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxSide = 8192;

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
    const uint8_t* row = &src[static_cast<size_t>(t.height() - 1 - y) * t.width() * t.channels()];
    uint8_t* dst = &out[static_cast<size_t>(y) * t.width() * channels];
    if (channels == t.channels()) {
      std::memcpy(dst, row, static_cast<size_t>(t.width()) * channels);
      continue;
    }
    for (int x = 0; x < t.width(); ++x)
      for (int c = 0; c < channels; ++c) dst[x * channels + c] = row[x * t.channels() + c];
  }
  return out;
}

}  // namespace

DecodedImage DecodeImage(std::span<const uint8_t> bytes) {
  DecodedImage result;
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    result.error = "no picture data";
    return result;
  }
  int width = 0, height = 0, sourceChannels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int size = static_cast<int>(bytes.size());
  if (!stbi_info_from_memory(data, size, &width, &height, &sourceChannels)) {
    result.error = stbi_failure_reason() ? stbi_failure_reason() : "unknown picture format";
    return result;
  }
  // A picture from the network may claim any size; refuse what no screen of ours needs before
  // anything is allocated for it.
  if (width > kMaxSide || height > kMaxSide) {
    result.error = "picture too large";
    return result;
  }
  int channels = (sourceChannels == 2 || sourceChannels == 4) ? 4 : 3;
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &sourceChannels, channels);
  if (!pixels) {
    result.error = stbi_failure_reason() ? stbi_failure_reason() : "corrupt picture";
    return result;
  }
  std::vector<uint8_t> buffer(pixels, pixels + static_cast<size_t>(width) * height * channels);
  stbi_image_free(pixels);
  result.texture = Texture(width, height, channels == 4 ? PixelFormat::RGBA8 : PixelFormat::RGB8,
                           std::move(buffer));
  result.texture.FlipRows();
  result.ok = true;
  return result;
}

std::vector<uint8_t> EncodeJpeg(const Texture& texture, int quality) {
  std::vector<uint8_t> out;
  if (texture.width() == 0 || texture.height() == 0) return out;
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
  stbi_write_png_to_func(AppendBytes, &out, texture.width(), texture.height(), channels,
                         rows.data(), texture.width() * channels);
  return out;
}

}  // namespace engine
