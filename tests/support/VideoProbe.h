// Reads a video file back with ffprobe (Debian's ffmpeg), for tests of written videos.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

inline bool HaveFfprobe() {
  return std::system("command -v ffprobe > /dev/null 2>&1") == 0;
}

// "width,height,frames" of the first video stream and, on the next line, the length in seconds.
inline std::string ProbeVideo(const std::filesystem::path& file) {
  const std::string command =
      "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
      "stream=width,height,nb_read_frames:format=duration -of csv=p=0 '" +
      file.string() + "' 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    pclose(pipe);
  }
  return out;
}

}  // namespace testing_support
