// Render components that the renderer keeps in a list while they are enabled (renderers,
// cameras, lights, the curved-world controller), so that drawing a frame never walks the whole
// object tree. A copy (a template instantiated) starts outside the list; it joins when enabled.
#pragma once

#include <cstddef>

#include "engine/Component.h"

namespace engine::render {

template <class T>
class ComponentList;

struct ListSlot {
  int index = -1;
  ListSlot() = default;
  ListSlot(const ListSlot&) {}
  ListSlot& operator=(const ListSlot&) { return *this; }
};

template <class Self>
class Listed : public Component {
 public:
  Listed();
  Listed(const Listed& other);
  ~Listed() override;
  // How many of the kind exist (in all worlds, templates and switched-off ones too): the room a
  // list takes when it grows, so that a pool's objects switched on in play find it there.
  static size_t Existing();

  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class>
  friend class ComponentList;
  ListSlot slot_;
};

}  // namespace engine::render
