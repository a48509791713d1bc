// Widget events bound to methods by name: a button's click, a text field's edits, a touch
// area's presses. Each binding names a component and one of its registered methods (Methods.h),
// with an optional fixed argument; the call goes through the component's calls by name, so a
// binding copied with its template points at the copy's component.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Methods.h"
#include "engine/Object.h"

namespace engine::ui {

struct MethodBinding {
  Ref<Component> target;
  std::string method;
  // Passed to the method; when empty, the event's own value (a text field's text) is passed.
  MessageArg argument;
};

class EventBindings {
 public:
  void Add(Component& target, std::string method, MessageArg argument = {});
  void Clear() { bindings_.clear(); }
  bool empty() const { return bindings_.empty(); }
  const std::vector<MethodBinding>& bindings() const { return bindings_; }
  // Calls every binding whose target still exists, in the order they were added.
  void Invoke(const MessageArg& eventValue = {}) const;

 private:
  std::vector<MethodBinding> bindings_;
};

}  // namespace engine::ui
