/*
 * Maps layer numbers to names and back through one table shared by the whole process, and builds
 * bit masks from names.
 */
#include "engine/Layers.h"

#include <array>

namespace engine::Layers {
namespace {
std::array<std::string, kCount>& Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void Define(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

int NameToLayer(std::string_view name) {
  // Layers without a name hold an empty string, so an empty search would otherwise match the first
  // of them.
  if (name.empty()) return -1;
  const auto& n = Names();
  for (int i = 0; i < kCount; ++i)
    if (n[i] == name) return i;
  return -1;
}

const std::string& LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[layer] : none;
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // Unknown names are skipped. With the default names, "Default" and "UI" give 1 | 32 = 33.
  for (auto name : names)
    if (int l = NameToLayer(name); l >= 0) mask |= 1u << l;
  return mask;
}
}  // namespace engine::Layers
