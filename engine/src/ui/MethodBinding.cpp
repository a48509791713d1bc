#include "engine/ui/MethodBinding.h"

#include <variant>

namespace engine::ui {

void EventBindings::Add(Component& target, std::string method, MessageArg argument) {
  bindings_.push_back({Ref<Component>(target), std::move(method), std::move(argument)});
}

void EventBindings::Invoke(const MessageArg& eventValue) const {
  // A copy: a handler may change the bindings (or destroy their owner) while they run.
  std::vector<MethodBinding> calls = bindings_;
  for (const MethodBinding& b : calls) {
    Component* target = b.target.get();
    if (!target) continue;
    bool fixed = !std::holds_alternative<std::monostate>(b.argument);
    target->CallMethod(b.method, fixed ? b.argument : eventValue);
  }
}

}  // namespace engine::ui
