// The rooms' wire protocol: any bytes decode or are refused with a reason, in both directions;
// whatever decodes keeps every limit and encodes back to exactly the same bytes, so that two
// ends can never read one message two ways.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/rooms/RoomProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace proto = engine::rooms::protocol;
  std::span<const uint8_t> bytes(data, size);
  for (auto direction : {proto::Direction::FromClient, proto::Direction::FromServer}) {
    proto::Decoded d = proto::Decode(bytes, direction);
    if (!d.message) {
      if (d.error.empty()) std::abort();
      continue;
    }
    if (!d.error.empty() || !proto::Fits(*d.message)) std::abort();
    std::vector<uint8_t> again = proto::Encode(*d.message);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  }
  return 0;
}
