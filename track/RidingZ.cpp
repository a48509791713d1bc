#include "RidingZ.h"

const RidingZ::CarrierState& RidingZ::StateOf(const engine::Transform& carrier) {
  CarrierState& c = carrierState;
  const engine::Handle handle = carrier.gameObject().handle();
  if (c.handle != handle || c.version != carrier.version()) {
    // Made first: the version counts the changes after the values were made.
    c.z = carrier.position().z;
    c.turn = carrier.turnStamp();
    c.handle = handle;
    c.version = carrier.version();
  }
  return c;
}

engine::Vector3 RidingZ::Measure(const engine::Transform& t) {
  const engine::Vector3 position = t.PositionFromParent();
  measured_ = position;
  carrier_ = nullptr;
  const engine::Transform* carrier = t.CarrierAbove();
  // A carried carrier's version would not see its own carrier's moves.
  if (!carrier || carrier->CarrierAbove()) return position;
  const uint64_t hierarchy = t.gameObject().world().hierarchyChanges();
  const CarrierState& c = StateOf(*carrier);
  const float magnitude = std::fabs(position.z) + std::fabs(c.z);
  if (!(magnitude < kLargest)) return position;
  carrier_ = carrier;
  version_ = t.version();
  hierarchy_ = hierarchy;
  carrierTurn_ = c.turn;
  offset_ = position.z - c.z;
  slack_ = kSlack + magnitude * kRelative;
  return position;
}

RidingZ::Span RidingZ::Refresh(const engine::Transform& t, uint64_t hierarchy) {
  if (carrier_ && t.version() == version_) {
    if (hierarchy != hierarchy_) {
      // Something somewhere got another parent (or became a carrier): the object did not, nor
      // anything above it below the carrier, or its version would have gone up. Still the
      // same carrier above, itself not carried, the span carries over.
      if (t.CarrierAbove() != carrier_ || carrier_->CarrierAbove()) return Exact(t);
      hierarchy_ = hierarchy;
    }
    // The carrier moved, or is the first one asked about this time: its values again, once
    // for all its riders.
    const CarrierState& c = StateOf(*carrier_);
    if (c.turn == carrierTurn_) return Carried(c.z);
  }
  return Exact(t);
}
