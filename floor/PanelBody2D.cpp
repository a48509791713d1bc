/*
 * Moves a panel by its velocity once per physics step until it lands. AddForce only changes the
 * velocity; FixedUpdate applies it and stops the body at the height Floor finds. Landing clears
 * the velocity, so a resting body is skipped until a new force arrives.
 */
#include "PanelBody2D.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

// A force of 100 on mass 2 with a step of 0.02 adds 1 to the velocity.
void PanelBody2D::AddForce(engine::Vector2 force) {
  if (mass <= 0) return;
  const float step = world().time().fixedDeltaTime();
  velocity = velocity + force * (step / mass);
}

float PanelBody2D::Height() const {
  auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
  return rect ? rect->size().y : 0;
}

float PanelBody2D::Floor() const {
  float floor = 0;
  engine::GameObject* parent = gameObject().parent();
  if (!parent) return floor;
  const float y = transform().localPosition().y;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    engine::GameObject* other = parent->GetChild(i);
    if (other == &gameObject() || !other->activeSelf()) continue;
    auto* body = other->GetComponent<PanelBody2D>();
    if (!body || !body->enabled()) continue;
    const float otherY = other->transform().localPosition().y;
    // The highest top among the lower siblings wins: bodies at y 0 and 50, both 50 high, give 100.
    if (otherY < y) floor = std::max(floor, otherY + body->Height());
  }
  return floor;
}

void PanelBody2D::FixedUpdate() {
  if (!moving()) return;
  const float dt = world().time().fixedDeltaTime();
  engine::Vector3 p = transform().localPosition();
  const float floor = Floor();
  p.x += velocity.x * dt;
  p.y += velocity.y * dt;
  if (velocity.y < 0 && p.y <= floor) {
    p.y = floor;
    velocity = {};
  }
  transform().SetLocalPosition(p);
}
