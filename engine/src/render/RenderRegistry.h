// The enabled cameras, lights, renderers and curved-world controllers of a world, kept up to
// date by their OnEnable / OnDisable so that drawing a frame never walks the whole tree.
#pragma once

#include <algorithm>
#include <type_traits>
#include <vector>

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine::render {

template <class T>
class ComponentList {
 public:
  void Add(T& c) {
    if (c.slot_.index >= 0) return;
    c.slot_.index = static_cast<int>(items_.size());
    if (items_.size() == items_.capacity())
      items_.reserve(std::max(items_.size() * 2, T::Existing()));
    items_.push_back(&c);
  }
  void Remove(T& c) {
    int i = c.slot_.index;
    if (i < 0 || i >= static_cast<int>(items_.size()) || items_[i] != &c) return;
    items_[i] = items_.back();
    items_[i]->slot_.index = i;
    items_.pop_back();
    c.slot_.index = -1;
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

class Registry : public WorldModule {
 public:
  static Registry& Of(World& world);

  ComponentList<MeshRenderer> renderers;
  ComponentList<Camera> cameras;
  ComponentList<Light> lights;
  ComponentList<CurvedWorld> curves;

  template <class T>
  ComponentList<T>& ListOf() {
    if constexpr (std::is_same_v<T, MeshRenderer>)
      return renderers;
    else if constexpr (std::is_same_v<T, Camera>)
      return cameras;
    else if constexpr (std::is_same_v<T, Light>)
      return lights;
    else
      return curves;
  }
};

}  // namespace engine::render
