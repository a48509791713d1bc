// Conversions between rotations and Euler angles that keep their last answer: each is a function
// of the bits it is given alone, and what the camera follows often holds its rotation (and the
// camera its angles) for many frames, while the conversions cost sines and arc tangents.
//
//   EulerAnglesMemo heroAngles;
//   const Vector3 e = heroAngles.Of(hero.transform().rotation());
#pragma once

#include "engine/Engine.h"
#include "track/SetIfChanged.h"

template <class In, class Out, Out (*Convert)(In)>
class ConversionMemo {
 public:
  Out Of(In in) {
    if (!known_ || !SameBits(in, in_)) {
      in_ = in;
      out_ = Convert(in);
      known_ = true;
    }
    return out_;
  }

 private:
  bool known_ = false;
  In in_{};
  Out out_{};
};

inline engine::Vector3 AnglesOf(engine::Quaternion q) {
  return q.EulerAngles();
}
inline engine::Quaternion RotationOf(engine::Vector3 degrees) {
  return engine::Quaternion::Euler(degrees);
}

using EulerAnglesMemo = ConversionMemo<engine::Quaternion, engine::Vector3, &AnglesOf>;
using RotationMemo = ConversionMemo<engine::Vector3, engine::Quaternion, &RotationOf>;
