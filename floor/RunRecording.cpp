/*
 * Turns a recording into one checksummed byte string and back, and tells which replay frames it
 * shows. NormalRanges makes the sorted, separate ranges that Records and DecodeRecording count on;
 * EncodeRecording writes the ranges as given, so they must be in that form beforehand. Decoding
 * checks size, checksum, version and ranges, in that order, before the rest goes to DecodeReplay.
 */
#include "RunRecording.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kMagic[4] = {'L', 'R', 'R', 'C'};

// The low byte goes first whatever the machine's own order: 0x0102 in 2 bytes becomes 02 01.
void Put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// There is no bounds check, so callers make sure that at + bytes fits in the input. The cast to
// unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher ones.
uint64_t Take(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

// Finds the first range that ends after the frame, the only one that can hold it. With {120, 600}
// and {900, 1500}, frame 599 is recorded; 600 lands on the second range, which starts later, so it
// is not.
bool RunRecording::Records(int64_t frame) const {
  auto after = std::upper_bound(ranges.begin(), ranges.end(), frame,
                                [](int64_t f, const Range& r) { return f < r.end; });
  return after != ranges.end() && after->first <= frame;
}

int64_t RunRecording::recordedFrames() const {
  int64_t n = 0;
  for (const Range& r : ranges) n += r.end - r.first;
  return n;
}

std::vector<RunRecording::Range> NormalRanges(std::vector<RunRecording::Range> ranges,
                                              int64_t frameCount) {
  for (RunRecording::Range& r : ranges) {
    r.first = std::clamp<int64_t>(r.first, 0, frameCount);
    r.end = std::clamp<int64_t>(r.end, 0, frameCount);
  }
  std::erase_if(ranges, [](const RunRecording::Range& r) { return r.end <= r.first; });
  std::sort(ranges.begin(), ranges.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RunRecording::Range> out;
  for (const RunRecording::Range& r : ranges) {
    // After the sort only the last range kept can meet the next one. The <= also joins ranges that
    // merely touch: {0, 5}, {3, 4}, {5, 9} become {0, 9}, and max keeps the contained {3, 4} from
    // shortening the result.
    if (!out.empty() && r.first <= out.back().end)
      out.back().end = std::max(out.back().end, r.end);
    else
      out.push_back(r);
  }
  return out;
}

std::string EncodeRecording(const RunRecording& recording) {
  std::string out(kMagic, sizeof kMagic);
  Put(out, RunRecording::kFormatVersion, 2);
  Put(out, recording.ranges.size(), 4);
  for (const RunRecording::Range& r : recording.ranges) {
    Put(out, static_cast<uint64_t>(r.first), 8);
    Put(out, static_cast<uint64_t>(r.end), 8);
  }
  out += EncodeReplay(recording.replay);
  // The checksum is computed before Put appends it, so it covers everything but itself.
  Put(out, Crc32(out), 4);
  return out;
}

std::optional<RunRecording> DecodeRecording(std::string_view bytes, std::string& error) {
  if (bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), "LRRP", 4) == 0) {
    std::optional<RunReplay> replay = DecodeReplay(bytes, error);
    if (!replay) return std::nullopt;
    RunRecording whole{std::move(*replay), {}};
    const int64_t frames = static_cast<int64_t>(whole.replay.frameSeconds.size());
    // A replay with no frames gives {0, 0}, which NormalRanges drops, leaving no ranges.
    whole.ranges = NormalRanges({{0, frames}}, frames);
    return whole;
  }
  auto refuse = [&](const std::string& why) -> std::optional<RunRecording> {
    error = "not a usable recording: " + why;
    return std::nullopt;
  };
  constexpr size_t kHead = sizeof kMagic + 2 + 4;
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse("it is neither a recording nor a replay (it starts with neither LRRC nor LRRP)");
  if (bytes.size() > RunReplay::kMaxBytes + kHead + RunRecording::kMaxRanges * 16 + 4)
    return refuse("it is larger than a recording may be");
  if (bytes.size() < kHead + 4) return refuse("the file is truncated");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  if (Take(bytes, bytes.size() - 4, 4) != Crc32(body))
    return refuse("its checksum does not match (the file is truncated or damaged)");
  const uint64_t format = Take(body, sizeof kMagic, 2);
  if (format != RunRecording::kFormatVersion)
    return refuse("it has format version " + std::to_string(format) +
                  "; this program reads version " + std::to_string(RunRecording::kFormatVersion));
  const uint64_t count = Take(body, sizeof kMagic + 2, 4);
  // The limit on count is tested first and keeps count * 16 small; the length check above leaves
  // at least kHead bytes in body, so the subtraction cannot wrap.
  if (count > RunRecording::kMaxRanges || body.size() - kHead < count * 16)
    return refuse("it has more frame ranges than it holds");
  RunRecording out;
  for (uint64_t i = 0; i < count; ++i) {
    const size_t at = kHead + i * 16;
    const uint64_t first = Take(body, at, 8), end = Take(body, at + 8, 8);
    // The -1 lets the first range start at frame 0. Later ones must start past the previous end,
    // so touching ranges are refused: after {0, 5}, {5, 9} fails and {6, 9} passes.
    const int64_t last = out.ranges.empty() ? -1 : out.ranges.back().end;
    if (first >= end || end > static_cast<uint64_t>(RunReplay::kMaxFrames) ||
        static_cast<int64_t>(first) <= last)
      return refuse("its frame ranges are out of order or out of bounds");
    out.ranges.push_back({static_cast<int64_t>(first), static_cast<int64_t>(end)});
  }
  std::optional<RunReplay> replay = DecodeReplay(body.substr(kHead + count * 16), error);
  if (!replay) return std::nullopt;
  out.replay = std::move(*replay);
  if (out.endFrame() > static_cast<int64_t>(out.replay.frameSeconds.size()))
    return refuse("its frame ranges go past the replay's frames");
  return out;
}
