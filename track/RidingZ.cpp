#include "RidingZ.h"

void RidingZ::Fill(const engine::Transform& carrier, uint64_t hierarchy) {
  CarrierState& c = carrierState;
  c.z = carrier.position().z;
  c.turn = carrier.turnStamp();
  c.handle = carrier.gameObject().handle();
  c.version = carrier.version();
  c.hierarchy = hierarchy;
}

const RidingZ::CarrierState& RidingZ::StateOf(const engine::Transform& carrier,
                                              uint64_t hierarchy) {
  const CarrierState& c = carrierState;
  if (c.handle != carrier.gameObject().handle() || c.version != carrier.version() ||
      c.hierarchy != hierarchy)
    Fill(carrier, hierarchy);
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
  const CarrierState& c = StateOf(*carrier, hierarchy);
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
    const CarrierState& c = StateOf(*carrier_, hierarchy);
    if (c.turn == carrierTurn_) return Carried(c.z);
  }
  return Exact(t);
}
