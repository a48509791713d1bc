// Calls by name. Each component class lists its callable methods once, by name, in a static
//   static void RegisterMethods(engine::MethodRegistry<MyComponent>& r) {
//     r.Add("UpdateSpeedMap", &MyComponent::UpdateSpeedMap);
//   }
// Delayed and repeating calls, messages, button bindings, animation events and remote calls all
// look methods up in this one table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Component;

// The single optional argument of a call by name: nothing, a number or a text.
using MessageArg = std::variant<std::monostate, double, std::string>;

struct MethodEntry {
  std::string name;
  // Calls the method on a component of the registering class (or a class derived from it).
  // Returns false when the argument cannot be converted to the parameter.
  std::function<bool(Component&, const MessageArg&)> call;
};

class MethodTable {
 public:
  const MethodEntry* Find(std::string_view name) const {
    for (const MethodEntry* e : entries_)
      if (e->name == name) return e;
    return nullptr;
  }
  const std::vector<const MethodEntry*>& Entries() const { return entries_; }

  // Adds or replaces (a derived class may register a name its base also has).
  void Put(std::string name, std::function<bool(Component&, const MessageArg&)> call) {
    for (auto& e : owned_)
      if (e->name == name) {
        e->call = std::move(call);
        return;
      }
    owned_.push_back(std::make_unique<MethodEntry>(MethodEntry{std::move(name), std::move(call)}));
    entries_.push_back(owned_.back().get());
  }
  void CopyFrom(const MethodTable& base) {
    for (const MethodEntry* e : base.entries_) Put(e->name, e->call);
  }

 private:
  std::vector<std::unique_ptr<MethodEntry>> owned_;
  std::vector<const MethodEntry*> entries_;
};

namespace detail {
inline bool ArgTo(const MessageArg& a, double& out) {
  if (std::holds_alternative<std::monostate>(a)) return out = 0, true;
  if (auto* d = std::get_if<double>(&a)) return out = *d, true;
  return false;
}
inline bool ArgTo(const MessageArg& a, std::string& out) {
  if (std::holds_alternative<std::monostate>(a)) return out.clear(), true;
  if (auto* s = std::get_if<std::string>(&a)) return out = *s, true;
  return false;
}
}  // namespace detail

template <class T>
class MethodRegistry {
 public:
  explicit MethodRegistry(MethodTable& table) : table_(table) {}

  void Add(std::string name, void (T::*m)()) {
    table_.Put(std::move(name), [m](Component& c, const MessageArg&) {
      (static_cast<T&>(c).*m)();
      return true;
    });
  }
  void Add(std::string name, void (T::*m)(int)) {
    table_.Put(std::move(name), [m](Component& c, const MessageArg& a) {
      double v;
      if (!detail::ArgTo(a, v)) return false;
      (static_cast<T&>(c).*m)(static_cast<int>(v));
      return true;
    });
  }
  void Add(std::string name, void (T::*m)(float)) {
    table_.Put(std::move(name), [m](Component& c, const MessageArg& a) {
      double v;
      if (!detail::ArgTo(a, v)) return false;
      (static_cast<T&>(c).*m)(static_cast<float>(v));
      return true;
    });
  }
  void Add(std::string name, void (T::*m)(const std::string&)) {
    table_.Put(std::move(name), [m](Component& c, const MessageArg& a) {
      std::string v;
      if (!detail::ArgTo(a, v)) return false;
      (static_cast<T&>(c).*m)(v);
      return true;
    });
  }

 private:
  MethodTable& table_;
};

}  // namespace engine
