// A recording's file: it reads back as written, a bare replay reads as recorded whole, ranges
// are kept in order and within the replay, and a damaged or foreign file is refused.
#include <gtest/gtest.h>

#include <string>

#include "floor/RunRecording.h"

namespace {

// The smallest replay these tests need, marked with this program's own version. The run starts at
// frame 2, so its length is two less than the replay's: 600 frames give 598. Pass at least 2.
RunReplay SomeReplay(int frames) {
  RunReplay r;
  r.programVersion = ReplayProgramVersion();
  r.runStartFrame = 2;
  r.frameSeconds.assign(static_cast<size_t>(frames), 1.0 / 60.0);
  r.end.frames = frames - 2;
  r.end.ending = "crashed";
  return r;
}

TEST(RunRecording, ReadsBackAsWrittenAndABareReplayIsRecordedWhole) {
  RunRecording rec{SomeReplay(600), {{2, 120}, {240, 600}}};
  std::string error;
  std::optional<RunRecording> back = DecodeRecording(EncodeRecording(rec), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, rec);
  // A range holds its first frame but not its last: 2 to 120 gives 118 frames and 240 to 600 gives
  // 360. That is why frames 120 and 600 are not recorded below.
  EXPECT_EQ(back->recordedFrames(), 118 + 360);
  EXPECT_TRUE(back->Records(2));
  EXPECT_FALSE(back->Records(120));
  EXPECT_FALSE(back->Records(239));
  EXPECT_TRUE(back->Records(599));
  EXPECT_FALSE(back->Records(600));

  std::optional<RunRecording> bare = DecodeRecording(EncodeReplay(rec.replay), error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(bare->replay, rec.replay);
  EXPECT_EQ(bare->ranges, (std::vector<RunRecording::Range>{{0, 600}}));
}

TEST(RunRecording, RangesAreKeptInOrderWithinTheReplay) {
  using R = RunRecording::Range;
  // The replay has 100 frames. Ranges are cut to 0 to 100, empty ones dropped, the rest sorted,
  // and those that touch or overlap joined: 10 to 20 and 20 to 30 become 10 to 30.
  struct Case {
    const char* what;
    std::vector<R> in, out;
  } cases[] = {
      {"out of order and touching", {{50, 80}, {10, 20}, {20, 30}}, {{10, 30}, {50, 80}}},
      {"empty and overlapping", {{5, 5}, {10, 40}, {30, 60}}, {{10, 60}}},
      {"past the replay's frames", {{90, 500}, {-3, 4}}, {{0, 4}, {90, 100}}},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalRanges(c.in, 100), c.out) << c.what;
}

TEST(RunRecording, DamagedOrForeignFilesAreRefused) {
  const std::string good = EncodeRecording({SomeReplay(100), {{2, 50}}});
  std::string flipped = good;
  flipped[8] ^= 0x40;  // a range's first frame
  std::string overlong = good;
  // Put in ahead of the last four bytes, so the file still ends as the good one does.
  overlong.insert(overlong.size() - 4, "x");
  // The last two cases hold ranges that NormalRanges would put right; the decoder must refuse them
  // instead.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"foreign", "PK\x03\x04 a zip"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"a flipped bit", flipped},
      {"bytes added", overlong},
      {"ranges past the replay", EncodeRecording({SomeReplay(100), {{2, 150}}})},
      {"ranges out of order", EncodeRecording({SomeReplay(100), {{50, 60}, {2, 10}}})},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeRecording(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
