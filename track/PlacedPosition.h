// Where an object lies in the world, and how it is turned, made from its parent's world values
// without making the object's own. Track pieces lie in blocks under the sliding pool, whose every
// move leaves their world values to be made again; pieces that only ask where they are (and
// siblings share a parent, whose matrix is made once) ask here instead of the transform.
//
//   if (PlacedZ(item.transform()) <= -range) ...
#pragma once

#include "engine/Engine.h"

// What t.position() gives, bit for bit: the same products of the parent's world matrix with the
// local position, summed in the same order from zero.
engine::Vector3 PlacedPosition(const engine::Transform& t);
// Its z alone.
float PlacedZ(const engine::Transform& t);
// What t.rotation() gives, bit for bit: the parent's world rotation times the local one,
// normalized.
engine::Quaternion PlacedRotation(const engine::Transform& t);
