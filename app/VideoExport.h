// lanerush --replay FILE --export-video OUT.mp4 [--thumbnail-frame N]: a recording (or a bare
// replay) made into a video file. The replay plays with the game's own code, offscreen, in fixed
// steps of 1/60 s of its recorded time; each step's picture, drawn by the window's renderer, is
// one frame of a 60 frames-per-second video at the run's own screen size. Only the recorded
// frames are drawn (floor/RunRecording.h). Beside OUT goes its thumbnail, OUT's .png: the frame
// N (from --thumbnail-frame), else the video's first.
//
// The video is written under a temporary name and renamed over OUT once it is finished, so a
// file at OUT is always a whole video. Exit status 0 when both files are written, 4 for a file
// that does not play, kExitNoDisplay without a GL context, 1 when the video cannot be written.
#pragma once

#include "Options.h"

namespace app {

// The video's frame rate, and the share of a second each of its frames steps the replay.
inline constexpr int kExportFramesPerSecond = 60;

int ExportVideo(const Options& options);

}  // namespace app
