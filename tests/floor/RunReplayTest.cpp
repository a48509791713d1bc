// The replay file: what it keeps comes back bit for bit, and a file that is not a whole replay
// of this program is refused with a message that says why.
#include "floor/RunReplay.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

// Builds a replay whose fields hold telling values, sends it through EncodeReplay and
// DecodeReplay, and checks both directions of the format. The first test wants the replay back
// equal; the second damages encoded bytes in one way per case and wants a refusal with the right
// message. Damage that should be seen by a check other than the checksum goes through Resealed
// first, because a wrong checksum would otherwise be the answer.
RunReplay Sample() {
  RunReplay r;
  r.programVersion = ReplayProgramVersion();
  r.menuRandomState = {1, 2, 3, 4};
  r.menuProfile = {{"codeHeroUse", "003"}, {"totalKey", "7"}};
  r.randomState = {0xDEADBEEF, 5, 6, 0xFFFFFFFF};
  r.fixedPhase = 0.0133333;
  r.screenWidth = 540;
  r.screenHeight = 960;
  r.heldInput.pointer = {10.5f, 700.25f};
  r.heldInput.pointerHeld = true;
  r.heldInput.keys[static_cast<size_t>(engine::Key::Up)] = true;
  r.profile = {{"codeHeroUse", "003"}, {"listCodeTerrain", "A00;B01"}, {"runStart", "menu"}};
  r.end = {1234.5f, 17, 2, 3, 987.25f, 5, "crashed", 0x0123456789ABCDEFull, 1, 1, 1};
  // The length of this list bounds the events below: five frames allow event frames 0 to 4.
  r.frameSeconds = {1.0 / 60, 1.0 / 60, 1.0 / 60, 0.0213, 1.0 / 60};
  engine::QueuedInputEvent press{
      engine::QueuedInputEvent::Pointer, true, engine::Key::Unknown, {240, 400}};
  engine::QueuedInputEvent key{engine::QueuedInputEvent::KeyEvent, true, engine::Key::Left, {}};
  engine::QueuedInputEvent screen{
      engine::QueuedInputEvent::Screen, false, engine::Key::Unknown, {600, 1000}};
  // Two events share frame 2 and the last one sits on the last frame, so order within a frame and
  // the upper bound are both covered.
  r.events = {{0, press}, {2, key}, {2, screen}, {4, press}};
  return r;
}

// The bytes with their last four made the CRC-32 of the rest again, so that only the change
// itself is seen.
std::string Resealed(std::string bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i + 4 < bytes.size(); ++i) {
    crc ^= static_cast<uint8_t>(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  // Low byte first: 0x11223344 is stored as 44 33 22 11. The input must hold at least four bytes.
  for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<char>(crc >> (8 * i));
  return bytes;
}

TEST(RunReplayFile, KeepsEveryValueBitForBit) {
  const RunReplay r = Sample();
  std::string error;
  const std::optional<RunReplay> back = DecodeReplay(EncodeReplay(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r);
  // Comparing doubles with == takes 0.0 and -0.0 for equal, so the bits are compared too.
  EXPECT_EQ(std::bit_cast<uint64_t>(back->fixedPhase), std::bit_cast<uint64_t>(r.fixedPhase));
}

TEST(RunReplayFile, RefusesWhatIsNotAWholeReplayOfThisProgram) {
  const std::string good = EncodeReplay(Sample());
  RunReplay older = Sample();
  older.programVersion = "0.0-old";
  std::string foreignFormat = good;
  // The checksum is left wrong on purpose: the expected message shows that the format version is
  // judged before it.
  foreignFormat[4] = 9;  // the format version's low byte
  std::string corrupt = good;
  corrupt[good.size() / 2] ^= 0x20;
  std::string badEvent = good;
  // In a 100-byte file this is byte 87: eight more bytes of the event follow, then the CRC in 96
  // to 99.
  badEvent[good.size() - 5 - 8] = static_cast<char>(0xFF);  // the last event's kind byte
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a replay file"},
      {"another kind of file", "PNG\x89 and more bytes of a picture", "not a replay file"},
      {"cut after the magic", good.substr(0, 5), "ends inside the format version"},
      {"cut in the middle", good.substr(0, good.size() / 2), "checksum"},
      {"last byte missing", good.substr(0, good.size() - 1), "checksum"},
      {"cut and resealed", Resealed(good.substr(0, good.size() - 12)), "ends inside"},
      {"a byte flipped", corrupt, "checksum"},
      {"another format version", foreignFormat, "format version 9"},
      {"another program version", EncodeReplay(older), "recorded by lanerush 0.0-old"},
      {"an event of no kind", Resealed(badEvent), "event"},
      {"oversized", std::string(RunReplay::kMaxBytes + 1, 'L'), "more than"},
      {"bytes after the end", Resealed(good + std::string(4, '\0')), "after the events"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeReplay(c.bytes, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(error.rfind("not a usable replay: ", 0), 0u) << error;
  }
}

}  // namespace
