// The picture decoder's own build of stb_image: PNG and JPEG only, every other format left out,
// so that no byte from outside reaches a decoder that the game does not use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::image_detail {

struct StbHeader {
  int width = 0, height = 0, channels = 0;
};

// Reads the size and channel count from the header alone; false with `error` set otherwise.
bool StbReadHeader(std::span<const uint8_t> bytes, StbHeader& header, std::string& error);
// Decodes to `channels` (3 or 4) channels per pixel, top row first.
bool StbDecode(std::span<const uint8_t> bytes, int channels, StbHeader& header,
               std::vector<uint8_t>& pixels, std::string& error);

}  // namespace engine::image_detail
