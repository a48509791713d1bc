// Where along z an object riding the sliding track is, without making its world position every
// frame. Track pieces only ask whether they are past a line (behind the hero, in view); most of
// them are far from every line, and the only thing that moves them from one frame to the next
// is the track's carrier (the moving origin) sliding along z. While neither the object nor
// anything between it and the carrier changed (its version), the same carrier is above it and
// not carried itself, and the carrier only moved (its turn stamp stayed), the object's z is the
// one last made plus the carrier's move, up to a few roundings: Near() gives that span, and a
// caller that finds a line inside it asks Exact().
//
//   RidingZ::Span z = ride_.Near(transform());
//   if (z.Straddles(line)) z = ride_.Exact(transform());
//   if (z.high <= line) ...  // behind the line, as PositionFromParent().z <= line says
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Engine.h"

class RidingZ {
 public:
  // Holds Transform::PositionFromParent().z; low == high when it was made.
  struct Span {
    float low = 0, high = 0;
    // Whether "z <= line" may be true at one end and false at the other.
    bool Straddles(float line) const { return low <= line && high > line; }
    bool exact() const { return low == high; }
  };

  RidingZ() = default;
  // A copy (an instantiated object's) rides on its own: it starts with nothing remembered.
  RidingZ(const RidingZ&) {}
  RidingZ& operator=(const RidingZ&) {
    carrier_ = nullptr;
    return *this;
  }

  // Made now, and remembered with what it was made from.
  Span Exact(const engine::Transform& t) {
    const float z = Measure(t).z;
    return {z, z};
  }
  // Transform::PositionFromParent(), remembered as Exact() remembers its z.
  engine::Vector3 Measure(const engine::Transform& t);
  // What the last Measure() gave: after an exact span from Near(), with nothing moved since.
  engine::Vector3 measured() const { return measured_; }
  // A span, or the exact value when the last one cannot be carried over.
  Span Near(const engine::Transform& t) {
    const uint64_t hierarchy = t.gameObject().world().hierarchyChanges();
    if (carrier_ && t.version() == version_ && hierarchy == hierarchy_) {
      const CarrierState& c = carrierState;
      if (c.handle == carrier_->gameObject().handle() && c.version == carrier_->version() &&
          c.turn == carrierTurn_)
        return Carried(c.z);
    }
    return Refresh(t, hierarchy);
  }

 private:
  // The carrier's world values as all its riders see them: read once, not once per rider. Keyed
  // by the carrier's handle (never reused, also across worlds) and its version, which goes up
  // with every change of its world placement once those values were made.
  struct CarrierState {
    engine::Handle handle;
    uint64_t version = 0;
    uint64_t turn = 0;
    float z = 0;
  };
  static thread_local CarrierState carrierState;
  // Beyond this the carried-over span is not trusted (also catches what is not finite).
  static constexpr float kLargest = 65536.0f;
  // The slack: a constant for the storeys' roundings, and a part of the size of the values for
  // the roundings of the carried sum.
  static constexpr float kSlack = 1.0f / 32;
  static constexpr float kRelative = 1.0f / 8192;

  static const CarrierState& StateOf(const engine::Transform& carrier);
  Span Refresh(const engine::Transform& t, uint64_t hierarchy);
  Span Carried(float carrierZ) const {
    // Each storey between the carrier and the object adds the carrier's z (times exactly 1) to
    // sums that stayed bit for bit, so the object's z moved by the carrier's move up to one
    // rounding per storey, each under 2^-24 of that storey's z. The slack covers a dozen
    // storeys whose z stay within a few thousand units, as the track's do, with the roundings
    // of this sum besides.
    const float magnitude = std::fabs(carrierZ);
    if (!(magnitude < kLargest)) return {-INFINITY, INFINITY};
    const float z = offset_ + carrierZ;
    const float slack = slack_ + magnitude * kRelative;
    return {z - slack, z + slack};
  }

  const engine::Transform* carrier_ = nullptr;  // none: every Near() is exact
  uint64_t version_ = 0;
  uint64_t hierarchy_ = 0;  // of the world; 0 never is one
  uint64_t carrierTurn_ = 0;
  float offset_ = 0;  // the object's z less the carrier's, when last made
  float slack_ = 0;
  engine::Vector3 measured_{};
};

inline thread_local RidingZ::CarrierState RidingZ::carrierState;
