/*
 * Turns a replay into one checksummed byte string and back. EncodeReplay pushes the fields through
 * a Writer in a fixed order and closes with the CRC; DecodeReplay tests size, magic, format
 * version, checksum and program version before a Reader takes the rest. The bytes hold no field
 * tags, so both sides must list the same fields in the same order. The Reader's first error sticks
 * and later reads return zero or empty, which lets the decoder read on and settle the outcome in
 * one final check.
 */
#include "RunReplay.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifndef LANERUSH_PROGRAM_VERSION
// Builds that define no version all report "dev", so the decoder's version check lets them read
// each other's replays.
#define LANERUSH_PROGRAM_VERSION "dev"
#endif

namespace {

constexpr char kMagic[4] = {'L', 'R', 'R', 'P'};
// Must stay at 32 or below: PackEvent leaves five bits of its byte for the key.
constexpr size_t kKeyCount = static_cast<size_t>(engine::Key::Count);

}  // namespace

uint32_t Crc32(std::string_view bytes) {
  // Built once, on the first call. Entry i is the remainder of the single byte i, so the loop
  // below does one lookup per byte instead of eight shifts.
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  // The inversion here undoes the all-ones start for empty input, whose checksum is therefore 0.
  return crc ^ 0xFFFFFFFFu;
}

namespace {

class Writer {
 public:
  void Byte(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U16(uint16_t v) { Fixed(v, 2); }
  void U32(uint32_t v) { Fixed(v, 4); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void U64(uint64_t v) { Fixed(v, 8); }
  void F64(double v) { U64(std::bit_cast<uint64_t>(v)); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02. A
  // negative number cast to unsigned takes ten bytes and lands above the limits the decoder passes
  // to Reader::Var.
  void Var(uint64_t v) {
    while (v >= 0x80) {
      Byte(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    Byte(static_cast<uint8_t>(v));
  }
  void Text(std::string_view s) {
    Var(s.size());
    out_.append(s);
  }
  std::string& bytes() { return out_; }

 private:
  // Shifting, rather than copying memory, puts the lowest byte first on any machine.
  void Fixed(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
  }
  std::string out_;
};

// Reads what Writer wrote; the first failure sticks and names what was being read.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool atEnd() const { return at_ == in_.size(); }
  // An empty message would leave ok() true, so callers must pass some text.
  void Fail(const std::string& what) {
    if (error_.empty()) error_ = what;
  }

  uint8_t Byte(const char* what) { return static_cast<uint8_t>(Fixed(1, what)); }
  uint16_t U16(const char* what) { return static_cast<uint16_t>(Fixed(2, what)); }
  uint32_t U32(const char* what) { return static_cast<uint32_t>(Fixed(4, what)); }
  float F32(const char* what) { return std::bit_cast<float>(U32(what)); }
  uint64_t U64(const char* what) { return Fixed(8, what); }
  double F64(const char* what) { return std::bit_cast<double>(Fixed(8, what)); }
  // Refuses values above max, and gives up after ten bytes that all ask for another. A failure
  // returns 0, so a loop counted by the result does not run.
  uint64_t Var(const char* what, uint64_t max) {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (!ok()) return 0;
      if (at_ >= in_.size()) {
        Fail(std::string("the file ends inside ") + what);
        return 0;
      }
      const uint8_t b = static_cast<uint8_t>(in_[at_++]);
      v |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) {
        if (v > max) {
          Fail(std::string(what) + " is out of bounds (" + std::to_string(v) + ", at most " +
               std::to_string(max) + ")");
          return 0;
        }
        return v;
      }
    }
    Fail(std::string(what) + " is not a number");
    return 0;
  }
  std::string Text(const char* what, size_t max) {
    const size_t n = Var(what, max);
    if (!ok()) return {};
    // Compares with what is left rather than adding to at_, which cannot wrap because at_ never
    // passes the end. The length was already held to max by Var.
    if (in_.size() - at_ < n) {
      Fail(std::string("the file ends inside ") + what);
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }

 private:
  // Checks that all n bytes are there before taking one, so a short read leaves at_ where it was.
  uint64_t Fixed(int n, const char* what) {
    if (!ok()) return 0;
    if (in_.size() - at_ < static_cast<size_t>(n)) {
      Fail(std::string("the file ends inside ") + what);
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= static_cast<uint64_t>(static_cast<uint8_t>(in_[at_++])) << (8 * i);
    return v;
  }
  std::string_view in_;
  size_t at_ = 0;
  std::string error_;
};

// Event kinds and flags packed into one byte: kind in bits 0-1, pressed in bit 2, key above.
uint8_t PackEvent(const engine::QueuedInputEvent& e) {
  // Kind 1, pressed, key 3 gives 1 + 4 + 24 = 29; the decoder takes it apart with & 3, & 4 and >>
  // 3.
  return static_cast<uint8_t>(static_cast<uint8_t>(e.kind) | (e.pressed ? 4 : 0) |
                              (static_cast<uint8_t>(e.key) << 3));
}

void WriteEnd(Writer& w, const RunEndState& e) {
  w.F32(e.score);
  w.Var(static_cast<uint64_t>(e.coins));
  w.Var(static_cast<uint64_t>(e.keys));
  w.Var(static_cast<uint64_t>(e.pickups));
  w.F32(e.distance);
  w.Var(static_cast<uint64_t>(e.frames));
  w.Text(e.ending);
  w.U64(e.pathHash);
  w.Var(static_cast<uint64_t>(e.revives));
  w.Var(static_cast<uint64_t>(e.bonusRoads));
  w.Var(static_cast<uint64_t>(e.hoverboardCrashes));
}

// Must mirror WriteEnd field by field. The limits keep the casts to int in range; after a failure
// the remaining fields come back zero or empty, so the caller has to look at the reader's state.
RunEndState ReadEnd(Reader& r) {
  RunEndState e;
  e.score = r.F32("the score");
  e.coins = static_cast<int>(r.Var("the coins", 1u << 30));
  e.keys = static_cast<int>(r.Var("the keys", 1u << 30));
  e.pickups = static_cast<int>(r.Var("the pickups", 1u << 30));
  e.distance = r.F32("the distance");
  e.frames = static_cast<int64_t>(r.Var("the frame count", RunReplay::kMaxFrames));
  e.ending = r.Text("the ending", 64);
  e.pathHash = r.U64("the path hash");
  e.revives = static_cast<int>(r.Var("the revives", 1u << 20));
  e.bonusRoads = static_cast<int>(r.Var("the bonus roads", 1u << 20));
  e.hoverboardCrashes = static_cast<int>(r.Var("the hoverboard crashes", 1u << 20));
  return e;
}

// Counts of repeated durations: a steady frame rate costs a few bytes for the whole run.
void WriteDurations(Writer& w, const std::vector<double>& seconds) {
  std::vector<std::pair<uint64_t, double>> runs;
  for (double s : seconds) {
    // Compares bits, not values, so 0.0 and -0.0 stay in separate runs and a repeated NaN still
    // joins its own.
    if (!runs.empty() && std::bit_cast<uint64_t>(runs.back().second) == std::bit_cast<uint64_t>(s))
      ++runs.back().first;
    else
      runs.push_back({1, s});
  }
  w.Var(runs.size());
  for (const auto& [count, s] : runs) {
    w.Var(count);
    // The window's frames last whole microseconds (app/WindowRunner): a few bytes each. Any
    // other duration keeps its exact bits.
    const double us = std::round(s * 1e6);
    // Even codes are microseconds doubled: 16667 us is stored as 33334. The division is the one
    // the decoder performs, so a duration takes this path only if it comes back equal. The 2e6
    // limit keeps codes under the decoder's 4000000.
    if (us >= 0 && us < 2e6 && us / 1e6 == s) {
      w.Var(static_cast<uint64_t>(us) * 2);
    } else {
      // An odd code announces eight raw bytes.
      w.Var(1);
      w.F64(s);
    }
  }
}

}  // namespace

// Checks no limits itself: a replay beyond those DecodeReplay applies is still written, but will
// be refused on reading.
std::string EncodeReplay(const RunReplay& replay) {
  Writer w;
  w.bytes().append(kMagic, sizeof kMagic);
  w.U16(RunReplay::kFormatVersion);
  w.Text(replay.programVersion);
  auto values = [&w](const std::vector<std::pair<std::string, std::string>>& list) {
    w.Var(list.size());
    for (const auto& [name, value] : list) {
      w.Text(name);
      w.Text(value);
    }
  };
  for (uint32_t v : replay.menuRandomState) w.U32(v);
  values(replay.menuProfile);
  for (uint32_t v : replay.randomState) w.U32(v);
  w.F64(replay.fixedPhase);
  w.F64(replay.clockTime);
  w.F64(replay.clockFixedTime);
  w.F64(replay.clockUnscaledTime);
  w.Var(static_cast<uint64_t>(replay.screenWidth));
  w.Var(static_cast<uint64_t>(replay.screenHeight));
  w.F32(replay.heldInput.pointer.x);
  w.F32(replay.heldInput.pointer.y);
  // Bit 0 is the pointer and bit k + 1 is key k, so the pointer with key 2 gives 1 + 8 = 9.
  uint64_t held = replay.heldInput.pointerHeld ? 1 : 0;
  for (size_t k = 0; k < kKeyCount; ++k)
    if (replay.heldInput.keys[k]) held |= uint64_t{1} << (k + 1);
  w.Var(held);
  w.Var(static_cast<uint64_t>(replay.runStartFrame));
  values(replay.profile);
  WriteEnd(w, replay.end);
  // The total goes before the runs because the decoder uses it to limit the run count and each
  // run's length.
  w.Var(replay.frameSeconds.size());
  WriteDurations(w, replay.frameSeconds);
  w.Var(replay.ghost.size());
  // Starts at zero, so the first sample is stored as its full values. The decoder starts the same
  // way.
  RunReplay::GhostSample last;
  auto step = [&w](int32_t now, int32_t before) {
    // Widened first, since the difference of two 32-bit values can need 33 bits. The fold below
    // maps 0, -1, 1, -2 to 0, 1, 2, 3; a step of -3 becomes 5.
    const int64_t d = static_cast<int64_t>(now) - before;
    w.Var(static_cast<uint64_t>((d << 1) ^ (d >> 63)));  // small steps either way, few bytes
  };
  for (const RunReplay::GhostSample& g : replay.ghost) {
    step(g.x, last.x);
    step(g.y, last.y);
    step(g.distance, last.distance);
    step(g.score, last.score);
    last = g;
  }
  w.Var(replay.events.size());
  int64_t frame = 0;
  for (const RunReplay::Event& e : replay.events) {
    // Events must be in frame order: a step backwards would turn into a huge unsigned number,
    // which the decoder refuses.
    w.Var(static_cast<uint64_t>(e.frame - frame));
    frame = e.frame;
    w.Byte(PackEvent(e.input));
    // Key events store no position, and the decoder makes the same test to know whether eight more
    // bytes follow.
    if (e.input.kind != engine::QueuedInputEvent::KeyEvent) {
      w.F32(e.input.position.x);
      w.F32(e.input.position.y);
    }
  }
  // The checksum is computed before its own four bytes are appended, so it has to stay the last
  // write.
  w.U32(Crc32(w.bytes()));
  // bytes() returns a reference, so without the move the whole buffer would be copied.
  return std::move(w.bytes());
}

// Sets error only when it returns nothing; on success the caller's string is left as it was.
std::optional<RunReplay> DecodeReplay(std::string_view bytes, std::string& error) {
  auto refuse = [&](const std::string& why) -> std::optional<RunReplay> {
    error = "not a usable replay: " + why;
    return std::nullopt;
  };
  if (bytes.size() > RunReplay::kMaxBytes)
    return refuse("it is " + std::to_string(bytes.size()) + " bytes, more than the " +
                  std::to_string(RunReplay::kMaxBytes) + " a replay may have");
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return refuse("it is not a replay file (it does not start with LRRP)");
  // Read ahead of the checksum so that a file of another format is reported as that and not as
  // damaged.
  Reader head(bytes.substr(sizeof kMagic));
  const uint16_t format = head.U16("the format version");
  if (!head.ok()) return refuse(head.error());
  if (format != RunReplay::kFormatVersion)
    return refuse("it has format version " + std::to_string(format) +
                  "; this program reads version " + std::to_string(RunReplay::kFormatVersion));
  // Ten bytes is the least that holds magic, version and checksum. Shorter input would let the
  // body overlap the header and make the substr below throw.
  if (bytes.size() < sizeof kMagic + 2 + 4) return refuse("the file is truncated");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader tail(bytes.substr(bytes.size() - 4));
  if (tail.U32("the checksum") != Crc32(body))
    return refuse("its checksum does not match (the file is truncated or damaged)");

  Reader r(body.substr(sizeof kMagic + 2));
  RunReplay out;
  out.programVersion = r.Text("the program version", 64);
  // Tested before the remaining fields, which another program version may have filled under
  // different rules. The ok() guard leaves an unreadable version text to be reported as its own
  // error.
  if (r.ok() && out.programVersion != ReplayProgramVersion())
    return refuse("it was recorded by lanerush " + out.programVersion + "; this is lanerush " +
                  ReplayProgramVersion() + ", which would not play it the same way");
  auto values = [&r](std::vector<std::pair<std::string, std::string>>& list) {
    const size_t count = r.Var("the profile values", RunReplay::kMaxProfileValues);
    for (size_t i = 0; i < count && r.ok(); ++i) {
      std::string name = r.Text("a profile name", 64);
      std::string value = r.Text("a profile value", RunReplay::kMaxText);
      list.emplace_back(std::move(name), std::move(value));
    }
  };
  for (uint32_t& v : out.menuRandomState) v = r.U32("the menu's seed");
  values(out.menuProfile);
  for (uint32_t& v : out.randomState) v = r.U32("the seed");
  out.fixedPhase = r.F64("the fixed-step phase");
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (r.ok() && !(out.fixedPhase >= 0 && out.fixedPhase < 1))
    r.Fail("the fixed-step phase is out of bounds");
  out.clockTime = r.F64("the clock");
  out.clockFixedTime = r.F64("the clock");
  out.clockUnscaledTime = r.F64("the clock");
  // A month of play at most before a run: beyond that a clock is damage.
  for (double c : {out.clockTime, out.clockFixedTime, out.clockUnscaledTime})
    if (r.ok() && !(c >= 0 && c <= 86400.0 * 30)) r.Fail("a clock is out of bounds");
  out.screenWidth = static_cast<int>(r.Var("the screen width", 16384));
  out.screenHeight = static_cast<int>(r.Var("the screen height", 16384));
  if (r.ok() && (out.screenWidth < 1 || out.screenHeight < 1)) r.Fail("the screen size is empty");
  out.heldInput.pointer.x = r.F32("the pointer");
  out.heldInput.pointer.y = r.F32("the pointer");
  // The limit has one bit for the pointer and one for each key, so a mask with any higher bit set
  // is refused.
  const uint64_t held = r.Var("the held keys", (uint64_t{1} << (kKeyCount + 1)) - 1);
  out.heldInput.pointerHeld = held & 1;
  for (size_t k = 0; k < kKeyCount; ++k) out.heldInput.keys[k] = (held >> (k + 1)) & 1;
  out.runStartFrame = static_cast<int>(r.Var("the run's first frame", RunReplay::kMaxLeadIn));
  values(out.profile);
  out.end = ReadEnd(r);
  const uint64_t frames = r.Var("the frame count", RunReplay::kMaxFrames);
  // A run covers at least one frame, so there cannot be more runs than frames.
  const uint64_t runs = r.Var("the duration runs", frames);
  for (uint64_t i = 0; i < runs && r.ok(); ++i) {
    // Limited to the frames still unfilled, so the insert below cannot grow past the total: with
    // 90 of 100 filled, a run of 11 is refused.
    const uint64_t count = r.Var("a duration run", frames - out.frameSeconds.size());
    const uint64_t code = r.Var("a frame duration", 4000000);
    const double s = code & 1 ? r.F64("a frame duration") : static_cast<double>(code / 2) / 1e6;
    if (!r.ok()) break;
    if (count == 0 || !(s >= 0 && s <= 1)) {
      r.Fail("a frame duration is out of bounds");
      break;
    }
    out.frameSeconds.insert(out.frameSeconds.end(), count, s);
  }
  if (r.ok() && out.frameSeconds.size() != frames) r.Fail("the frame durations do not add up");
  // Also refuses a replay of no frames, since 0 >= 0.
  if (r.ok() && static_cast<uint64_t>(out.runStartFrame) >= frames)
    r.Fail("the run starts after its last frame");
  // One sample every six frames, plus the first and the last: 100 frames allow 100 / 6 + 2 = 18.
  const uint64_t samples = r.Var("the ghost samples", frames / RunReplay::kGhostEveryFrames + 2);
  RunReplay::GhostSample last;
  auto step = [&r](int32_t before, const char* what) -> int32_t {
    // The widest step between two 32-bit values folds to less than 2^33, so the limit admits all
    // of them and keeps the sum below far from 64-bit overflow.
    const uint64_t z = r.Var(what, uint64_t{1} << 34);
    // Undoes the fold: 5 >> 1 is 2, and flipping its bits because 5 is odd gives -3.
    const int64_t d = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    const int64_t v = before + d;
    if (v < INT32_MIN || v > INT32_MAX) {
      r.Fail(std::string(what) + " is out of bounds");
      return 0;
    }
    return static_cast<int32_t>(v);
  };
  for (uint64_t i = 0; i < samples && r.ok(); ++i) {
    RunReplay::GhostSample g;
    g.x = step(last.x, "a ghost sample");
    g.y = step(last.y, "a ghost sample");
    g.distance = step(last.distance, "a ghost sample");
    g.score = step(last.score, "a ghost sample");
    out.ghost.push_back(g);
    last = g;
  }
  const uint64_t events = r.Var("the event count", RunReplay::kMaxEvents);
  int64_t frame = 0;
  for (uint64_t i = 0; i < events && r.ok(); ++i) {
    RunReplay::Event e;
    frame += static_cast<int64_t>(r.Var("an event's frame", frames));
    e.frame = frame;
    const uint8_t packed = r.Byte("an event");
    const uint8_t kind = packed & 3, key = packed >> 3;
    // Checked before the casts, so neither enum receives a value outside its list. The key has to
    // be in range for pointer events as well.
    if (kind > engine::QueuedInputEvent::Screen || key >= kKeyCount) {
      r.Fail("an event is of no known kind");
      break;
    }
    e.input.kind = static_cast<engine::QueuedInputEvent::Kind>(kind);
    e.input.pressed = packed & 4;
    e.input.key = static_cast<engine::Key>(key);
    if (e.input.kind != engine::QueuedInputEvent::KeyEvent) {
      e.input.position.x = r.F32("an event's position");
      e.input.position.y = r.F32("an event's position");
      if (r.ok() && !(std::isfinite(e.input.position.x) && std::isfinite(e.input.position.y)))
        r.Fail("an event's position is not a number");
    }
    // Ends the loop at the first event past the last frame, so the running sum cannot keep
    // growing.
    if (r.ok() && (frame < 0 || static_cast<uint64_t>(frame) >= frames))
      r.Fail("an event lies outside the run's frames");
    out.events.push_back(e);
  }
  // The body excludes the checksum, so leftover bytes mean the counts disagree with the contents.
  if (r.ok() && !r.atEnd()) r.Fail("there are bytes after the events");
  // Failures since the version check surface here; without this test a half-filled replay would be
  // returned.
  if (!r.ok()) return refuse(r.error());
  return out;
}

// Searches the run's profile, not the menu's, and the first match wins. The pointer refers into
// this replay and lasts only while its profile list is unchanged.
const std::string* RunReplay::ProfileValue(std::string_view name) const {
  for (const auto& [n, v] : profile)
    if (n == name) return &v;
  return nullptr;
}

RunReplay::GhostSample RunReplay::Sample(float x, float y, float distance, float score) {
  auto bounded = [](double v) {
    // NaN has to be caught before lround, which gives no defined result for it. Both limits lie
    // inside the 32-bit range.
    if (!(v > -2e9)) return int32_t{-2000000000};  // NaN too
    if (v > 2e9) return int32_t{2000000000};
    return static_cast<int32_t>(std::lround(v));
  };
  // Positions and distance go from units to hundredths, 1.5 to 150, while the score is only
  // rounded.
  return {bounded(x * 100.0), bounded(y * 100.0), bounded(distance * 100.0), bounded(score)};
}

const char* ReplayProgramVersion() {
  return LANERUSH_PROGRAM_VERSION;
}
