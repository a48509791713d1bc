// Conversions between rotations and Euler angles that keep their last answer: each is a function
// of the bits it is given alone, and what the camera follows often holds its rotation (and the
// camera its angles) for many frames, while the conversions cost sines and arc tangents.
//
//   EulerAnglesMemo heroAngles;
//   const Vector3 e = heroAngles.Of(hero.transform().rotation());
#pragma once

#include "engine/Engine.h"
#include "track/SetIfChanged.h"

class EulerAnglesMemo {
 public:
  engine::Vector3 Of(engine::Quaternion q) {
    if (!known_ || !SameBits(q, rotation_)) {
      rotation_ = q;
      angles_ = q.EulerAngles();
      known_ = true;
    }
    return angles_;
  }

 private:
  bool known_ = false;
  engine::Quaternion rotation_{};
  engine::Vector3 angles_{};
};

class RotationMemo {
 public:
  engine::Quaternion Of(engine::Vector3 degrees) {
    if (!known_ || !SameBits(degrees, angles_)) {
      angles_ = degrees;
      rotation_ = engine::Quaternion::Euler(degrees);
      known_ = true;
    }
    return rotation_;
  }

 private:
  bool known_ = false;
  engine::Vector3 angles_{};
  engine::Quaternion rotation_{};
};
