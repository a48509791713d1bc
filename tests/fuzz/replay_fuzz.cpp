// The replay file's decoder: any bytes either are refused with a message or read as a replay
// whose encoding reads back to the very same encoding, and nothing read is over its bounds.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "floor/RunReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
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
