// Named layers 0..31 for physics and rendering masks. The game's content names its layers once
// at start-up; lookups of unknown names give -1 (and an empty mask bit).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::Layers {

inline constexpr int kCount = 32;
// Layer 0 is "Default"; 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
void Define(int layer, std::string name);
int NameToLayer(std::string_view name);
const std::string& LayerToName(int layer);
uint32_t GetMask(std::initializer_list<std::string_view> names);
inline constexpr uint32_t kAll = 0xFFFFFFFFu;

}  // namespace engine::Layers
