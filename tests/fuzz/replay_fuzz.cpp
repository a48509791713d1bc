// The replay file's decoder, and the gameplay recording's around it: any bytes either are refused
// with a message or read as a replay (a recording) whose encoding reads back to the very same
// encoding, and nothing read is over its bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "floor/RunRecording.h"
#include "floor/RunReplay.h"

namespace {

void CheckRecording(std::string_view bytes) {
  std::string error;
  const std::optional<RunRecording> first = DecodeRecording(bytes, error);
  if (!first) {
    if (error.empty()) std::abort();
    return;
  }
  if (first->ranges.size() > RunRecording::kMaxRanges) std::abort();
  const int64_t frames = static_cast<int64_t>(first->replay.frameSeconds.size());
  int64_t last = -1;  // ranges neither overlap nor touch
  for (const RunRecording::Range& r : first->ranges) {
    if (r.first <= last || r.first < 0 || r.end <= r.first || r.end > frames) std::abort();
    last = r.end;
  }
  const std::string encoded = EncodeRecording(*first);
  const std::optional<RunRecording> second = DecodeRecording(encoded, error);
  if (!second || EncodeRecording(*second) != encoded) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckRecording(bytes);
  std::string error;
  const std::optional<RunReplay> first = DecodeReplay(bytes, error);
  if (!first) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (static_cast<int64_t>(first->frameSeconds.size()) > RunReplay::kMaxFrames ||
      static_cast<int64_t>(first->events.size()) > RunReplay::kMaxEvents)
    std::abort();
  for (const RunReplay::Event& e : first->events)
    if (e.frame < 0 || e.frame >= static_cast<int64_t>(first->frameSeconds.size())) std::abort();
  const std::string encoded = EncodeReplay(*first);
  const std::optional<RunReplay> second = DecodeReplay(encoded, error);
  if (!second || EncodeReplay(*second) != encoded) std::abort();
  return 0;
}
