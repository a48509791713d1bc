#include "image/PictureFormat.h"

#include <algorithm>
#include <array>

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

namespace {

constexpr uint8_t kDefineHuffman = 0xc4;
constexpr uint8_t kStartOfScan = 0xda;
constexpr uint8_t kEndOfImage = 0xd9;

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  size_t at() const { return at_; }
  void Seek(size_t at) { at_ = std::min(at, bytes_.size()); }
  // Past the end reads 0, as the decoder does.
  int Byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
  int Word() {
    int high = Byte();
    return high * 256 + Byte();
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

// Reads the tables of one DHT segment the way the decoder does: table after table until the
// segment's length is used up, reading past it when the counts say so.
bool TablesFit(Reader& in) {
  int left = in.Word() - 2;
  while (left > 0) {
    in.Byte();  // table class and slot
    int codes = 0;
    for (int i = 0; i < 16; ++i) codes += in.Byte();
    if (codes > 256) return false;
    in.Seek(in.at() + static_cast<size_t>(codes));
    left -= 17 + codes;
  }
  return left == 0;
}

// After a scan's header come its entropy-coded bytes, in which a run of 0xff is followed by 0x00
// (a stuffed byte) or a restart marker; any other byte after such a run is the next marker.
void SkipEntropyCodedData(Reader& in) {
  while (!in.AtEnd()) {
    if (in.Byte() != 0xff) continue;
    const size_t run = in.at() - 1;
    int next = in.Byte();
    while (next == 0xff && !in.AtEnd()) next = in.Byte();
    if (next == 0x00 || (next >= 0xd0 && next <= 0xd7)) continue;
    in.Seek(run);
    return;
  }
}

}  // namespace

bool JpegHuffmanTablesFit(std::span<const uint8_t> bytes) {
  // Wherever the decoder could take two bytes for a table definition, so does this walk: it
  // steps over segments by their lengths and, as the decoder does between segments, over
  // padding bytes to the next 0xff.
  Reader in(bytes);
  in.Seek(2);  // start of image
  while (!in.AtEnd()) {
    if (in.Byte() != 0xff) continue;
    int marker = in.Byte();
    while (marker == 0xff && !in.AtEnd()) marker = in.Byte();
    if (marker == kEndOfImage) return true;
    if (marker == 0x00 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length follows
    if (marker == kDefineHuffman) {
      if (!TablesFit(in)) return false;
      continue;
    }
    const size_t start = in.at();
    const int length = in.Word();
    if (length < 2) continue;  // the decoder gives up on such a segment
    in.Seek(start + static_cast<size_t>(length));
    if (marker == kStartOfScan) SkipEntropyCodedData(in);
  }
  return true;
}

}  // namespace engine::image_detail
