// The camera's kept conversions between rotations and Euler angles answer what the conversions
// answer, for repeated and for new values alike.
#include <cstring>

#include <gtest/gtest.h>

#include "hero/AngleMemo.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(AngleMemo, KeptAnswersAreTheConversionsOwn) {
  // Repeats, a change in the last bit and a zero of the other sign follow one another.
  const Vector3 angles[] = {
      {0, 0, 0},        {0, 0, 0}, {-0.0f, 0, 0}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30.000002f},
      {359.5f, 180, 0}, {0, 0, 0}, {90, -45, 12}, {90, -45, 12}};
  EulerAnglesMemo toAngles;
  RotationMemo toRotation;
  for (const Vector3& e : angles) {
    const Quaternion q = Quaternion::Euler(e);
    EXPECT_TRUE(Same(toRotation.Of(e), q)) << e.x << " " << e.y << " " << e.z;
    EXPECT_TRUE(Same(toAngles.Of(q), q.EulerAngles())) << e.x << " " << e.y << " " << e.z;
  }
}

}  // namespace
