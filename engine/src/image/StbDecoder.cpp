// Built with warnings off (see engine/CMakeLists.txt): the implementation is stb's, not ours.
#include "image/StbDecoder.h"

#include <climits>

#include "engine/image/ImageCodec.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// A side this long is refused inside stb as well, before anything is allocated for it.
#define STBI_MAX_DIMENSIONS engine::kMaxPictureSide
#include <stb_image.h>

namespace engine::image_detail {
namespace {
std::string Reason(const char* fallback) {
  const char* reason = stbi_failure_reason();
  return reason ? reason : fallback;
}
}  // namespace

bool StbReadHeader(std::span<const uint8_t> bytes, StbHeader& header, std::string& error) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "no picture data";
    return false;
  }
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &header.width,
                             &header.height, &header.channels)) {
    error = Reason("unknown picture format");
    return false;
  }
  return true;
}

bool StbDecode(std::span<const uint8_t> bytes, int channels, StbHeader& header,
               std::vector<uint8_t>& pixels, std::string& error) {
  stbi_uc* decoded =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &header.width,
                            &header.height, &header.channels, channels);
  if (!decoded) {
    error = Reason("corrupt picture");
    return false;
  }
  pixels.assign(decoded, decoded + static_cast<size_t>(header.width) * header.height * channels);
  stbi_image_free(decoded);
  return true;
}

}  // namespace engine::image_detail
