// Names of places in clip and controller data for error texts: "tracks[2]".
#pragma once

#include <string>
#include <string_view>

namespace engine::anim {

// Built by appending: GCC 12 warns falsely about "text" + std::to_string(i) + "]".
inline std::string Indexed(std::string_view name, size_t i) {
  std::string s(name);
  s += '[';
  s += std::to_string(i);
  s += ']';
  return s;
}

}  // namespace engine::anim
