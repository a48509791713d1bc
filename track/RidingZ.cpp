#include "RidingZ.h"

engine::Vector3 RidingZ::Measure(const engine::Transform& t) {
  const engine::Vector3 position = t.PositionFromParent();
  measured_ = position;
  const float z = position.z;
  carrier_ = nullptr;
  const engine::Transform* carrier = t.CarrierAbove();
  // A carried carrier's version would not see its own carrier's moves.
  if (!carrier || carrier->CarrierAbove()) return position;
  const uint64_t hierarchy = t.gameObject().world().hierarchyChanges();
  CarrierState& c = carrierState;
  const engine::Handle handle = carrier->gameObject().handle();
  if (c.handle != handle || c.version != carrier->version() || c.hierarchy != hierarchy) {
    c.z = carrier->position().z;
    c.turn = carrier->turnStamp();
    c.handle = handle;
    c.version = carrier->version();
    c.hierarchy = hierarchy;
  }
  const float magnitude = std::fabs(z) + std::fabs(c.z);
  if (!(magnitude < kLargest)) return position;
  carrier_ = carrier;
  version_ = t.version();
  hierarchy_ = hierarchy;
  carrierTurn_ = c.turn;
  offset_ = z - c.z;
  slack_ = kSlack + magnitude * kRelative;
  return position;
}

RidingZ::Span RidingZ::Refresh(const engine::Transform& t, uint64_t hierarchy) {
  if (carrier_ && t.version() == version_ && hierarchy == hierarchy_) {
    // Only the carrier changed since: its values again, once for all its riders.
    CarrierState& c = carrierState;
    c.z = carrier_->position().z;
    c.turn = carrier_->turnStamp();
    c.handle = carrier_->gameObject().handle();
    c.version = carrier_->version();
    c.hierarchy = hierarchy;
    if (c.turn == carrierTurn_) return Carried(c.z);
  }
  return Exact(t);
}
