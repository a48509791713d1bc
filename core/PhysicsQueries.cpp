/*
 * Answers each sphere query with an empty list, whatever its arguments.
 */
#include <vector>

#include "engine/Engine.h"

std::vector<engine::GameObject*> OverlapSphere(engine::Vector3, float) {
  return {};
}
