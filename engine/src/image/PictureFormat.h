// What kind of picture a file is, told by its first bytes, and the checks a picture passes
// before any decoder sees it.
#pragma once

#include <cstdint>
#include <span>

namespace engine::image_detail {

enum class PictureFormat { Unknown, Png, Jpeg };

PictureFormat FormatOf(std::span<const uint8_t> bytes);

// The Huffman tables of a JPEG file each hold at most 256 codes. The stb_image that Debian ships
// builds a table from its 16 code counts without checking their sum, and writes past the table
// when they add up to more; such a file is refused here.
bool JpegHuffmanTablesFit(std::span<const uint8_t> bytes);

}  // namespace engine::image_detail
