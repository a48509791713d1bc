// A gameplay recording: the replay of the run it was made in (floor/RunReplay.h) and the frames
// of that replay the player recorded. A recording is shown and exported by playing the replay
// with the game's own code: the frames outside `ranges` (before the start, a paused stretch,
// after the stop) are stepped, since the run needs them, but not shown.
//
//   RunRecording rec{replay, {{120, 600}, {900, 1500}}};
//   engine::WriteFileAtomically(file, EncodeRecording(rec), error);
//   std::optional<RunRecording> back = DecodeRecording(bytes, error);  // or a bare replay file
//
// The file, little-endian: "LRRC", the format version (u16), the number of ranges (u32), each
// range's first and past-the-last frame (u64 each), the replay's file (floor/RunReplay.h), and a
// CRC-32 of everything before it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "floor/RunReplay.h"

struct RunRecording {
  static constexpr uint16_t kFormatVersion = 1;
  // A pause button pressed more often than this in one run is not a player's.
  static constexpr size_t kMaxRanges = 4096;

  // Frames of the replay's file, counted from 0 as RunReplay::frameSeconds is: [first, end).
  struct Range {
    int64_t first = 0, end = 0;
    bool operator==(const Range&) const = default;
  };

  RunReplay replay;
  std::vector<Range> ranges;  // in order, not empty, not touching each other

  bool Records(int64_t frame) const;
  // The frames recorded, and the first frame after the last range (0 without any).
  int64_t recordedFrames() const;
  int64_t endFrame() const { return ranges.empty() ? 0 : ranges.back().end; }
  bool operator==(const RunRecording&) const = default;
};

// Ranges put in order, clamped to the replay's frames, the empty ones dropped and the ones that
// meet joined: what a recording keeps.
std::vector<RunRecording::Range> NormalRanges(std::vector<RunRecording::Range> ranges,
                                              int64_t frameCount);

std::string EncodeRecording(const RunRecording& recording);
// A recording file, or a bare replay file (recorded whole).
// Nothing, with `error` saying why, for any other bytes.
std::optional<RunRecording> DecodeRecording(std::string_view bytes, std::string& error);
