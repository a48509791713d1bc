// Physics in one include: colliders, bodies, contact records and the per-world module with its
// ray and sphere queries.
#pragma once

#include "engine/physics/Bounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
