/*
 * Steps a world the test leaves empty and checks its frame count.
 */
#include "WorldFixture.h"

using testing_support::WorldFixture;

TEST_F(WorldFixture, AnEmptyWorldSteps) {
  StepFrames(3);
  EXPECT_EQ(world().time().frameCount(), 3);
}
