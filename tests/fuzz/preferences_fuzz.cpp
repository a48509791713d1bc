// The preference store's file format: any bytes read as a store, and whatever entries were read
// come back unchanged through a save and a second reading.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "PreferencesFile.h"

using namespace engine::prefs_detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedStore first = ParseStore(text);
  if (!first.header) {
    if (!first.entries.empty() || first.badLines != 0 || first.complete) std::abort();
    return 0;
  }
  if (first.badLines > 0 && (first.firstBadLine < 2 || first.complete)) std::abort();
  const std::string saved = FormatStore(first.entries);
  const ParsedStore second = ParseStore(saved);
  if (!second.header || !second.complete || second.badLines != 0) std::abort();
  if (second.entries != first.entries) std::abort();
  if (FormatStore(second.entries) != saved) std::abort();
  return 0;
}
