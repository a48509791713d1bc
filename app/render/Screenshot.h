// Saves what the default framebuffer shows as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/Texture.h"

namespace app {

// The current colour buffer of the screen (rows bottom up, as textures keep them).
engine::Texture ReadScreen(int width, int height);
// The same into `rgba`, whose buffer is kept from frame to frame (a recording reads every frame).
void ReadScreenInto(std::vector<uint8_t>& rgba, int width, int height);
// False, with a log line, when the file cannot be written.
bool SaveScreenshot(const std::string& path, int width, int height);

}  // namespace app
