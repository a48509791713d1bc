#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "image/PictureDecoders.h"
#include "image/PictureFormat.h"

namespace engine::image_detail {

namespace {
struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

std::string Reason(void* handle) {
  const char* text = tjGetErrorStr2(handle);
  return text && text[0] ? text : "corrupt JPEG";
}
}  // namespace

DecodedImage DecodeJpeg(std::span<const uint8_t> bytes) {
  DecodedImage result;
  Handle handle(tjInitDecompress());
  if (!handle) {
    result.error = "no JPEG decoder";
    return result;
  }
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), bytes.data(), bytes.size(), &width, &height, &subsampling,
                          &colorspace) != 0) {
    result.error = Reason(handle.get());
    return result;
  }
  if (!SizeAllowed(width, height)) {
    result.error = "picture too large";
    return result;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
  // A progressive file of endless scans would keep the decoder busy for ever: their number is
  // limited. A warning (a few bytes missing at the end) still gives the whole picture.
  const int flags = TJFLAG_BOTTOMUP | TJFLAG_LIMITSCANS;
  if (tjDecompress2(handle.get(), bytes.data(), bytes.size(), pixels.data(), width, width * 3,
                    height, TJPF_RGB, flags) != 0 &&
      tjGetErrorCode(handle.get()) != TJERR_WARNING) {
    result.error = Reason(handle.get());
    return result;
  }
  result.texture = Texture(width, height, PixelFormat::RGB8, std::move(pixels));
  result.ok = true;
  return result;
}

}  // namespace engine::image_detail
