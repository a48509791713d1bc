// The ordered list of pointer changes within a frame, beside the per-frame pointer state.
#include <vector>

#include "WorldFixture.h"

namespace {

using engine::PointerInputEvent;
using testing_support::WorldFixture;

// Runs scripted pointer samples through the world's input and compares what a single frame makes
// of them: the ordered list of presses, moves and releases, and the three per-frame flags. A case
// queues its samples and steps one frame, so that they are all taken in together, then checks list
// and flags. A sample says only where the pointer is and whether it is pressed; whether it counts
// as a press, move or release depends on the state before it. A second frame without input must
// then leave the list empty.
struct Queued {
  engine::Vector2 position;
  bool pressed;
};

struct PointerCase {
  const char* name;
  bool heldBefore;  // the pointer was down when the frame's events came
  std::vector<Queued> queued;
  std::vector<PointerInputEvent> expected;
  // Held tells how the frame ended, while down and up tell what happened within it, so a flick
  // gives down and up true with held false.
  bool down, held, up;  // the per-frame state after the frame
};

class PointerEventsTest : public WorldFixture, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerEventsTest, EveryChangeOfTheFrameIsKeptInOrder) {
  const PointerCase& c = GetParam();
  engine::Input& in = world().input();
  // The earlier press gets a frame of its own, so the case's first sample {0, 40}, still pressed,
  // reads as a Move and down stays false.
  if (c.heldBefore) {
    in.QueuePointer({0, 0}, true);
    StepFrames(1);
  }
  for (const Queued& q : c.queued) in.QueuePointer(q.position, q.pressed);
  StepFrames(1);
  EXPECT_EQ(in.pointerEvents(), c.expected);
  EXPECT_EQ(in.GetPointerDown(), c.down);
  EXPECT_EQ(in.GetPointer(), c.held);
  EXPECT_EQ(in.GetPointerUp(), c.up);
  StepFrames(1);
  EXPECT_TRUE(in.pointerEvents().empty()) << "a frame without input has no pointer events";
}

using K = PointerInputEvent;
// A sample that changes neither place nor state adds no event: hovering at (5, 5), (5, 5), (7, 5)
// gives two moves.
INSTANTIATE_TEST_SUITE_P(
    Frames, PointerEventsTest,
    ::testing::Values(
        PointerCase{"FlickInsideOneFrame",
                    false,
                    {{{100, 300}, true}, {{160, 300}, true}, {{240, 305}, false}},
                    {{K::Press, {100, 300}}, {K::Move, {160, 300}}, {K::Release, {240, 305}}},
                    true,
                    false,
                    true},
        PointerCase{"PressAndMoveInOneFrame",
                    false,
                    {{{50, 50}, true}, {{50, 120}, true}},
                    {{K::Press, {50, 50}}, {K::Move, {50, 120}}},
                    true,
                    true,
                    false},
        PointerCase{"MoveAndLiftInOneFrame",
                    true,
                    {{{0, 40}, true}, {{0, 90}, false}},
                    {{K::Move, {0, 40}}, {K::Release, {0, 90}}},
                    false,
                    false,
                    true},
        PointerCase{"TwoTapsInOneFrame",
                    false,
                    {{{10, 10}, true}, {{10, 10}, false}, {{20, 20}, true}, {{20, 20}, false}},
                    {{K::Press, {10, 10}},
                     {K::Release, {10, 10}},
                     {K::Press, {20, 20}},
                     {K::Release, {20, 20}}},
                    true,
                    false,
                    true},
        PointerCase{"HoverMovesAndRepeatsOfTheSamePlace",
                    false,
                    {{{5, 5}, false}, {{5, 5}, false}, {{7, 5}, false}},
                    {{K::Move, {5, 5}}, {K::Move, {7, 5}}},
                    false,
                    false,
                    false}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

}  // namespace
