// Components: the behaviour attached to game objects, and the engine callbacks they receive.
//
// A component class derives from Script<Self> (or Script<Self, SomeEngineComponent>), overrides
// the callbacks it needs (they must stay public), and may list methods callable by name in a
// static RegisterMethods (see Methods.h). It must be copyable: copying a template or a live object
// copy-constructs its components. References to other objects are kept in Ref<T> fields, so that
// copies point into the copied tree. Callback order within a frame is documented in World.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Methods.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// Which per-frame callbacks a class overrides, so the world only calls those.
enum CallbackBits : uint32_t {
  kCallsUpdate = 1u << 0,
  kCallsLateUpdate = 1u << 1,
  kCallsFixedUpdate = 1u << 2,
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o);
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  // A disabled component gets no per-frame callbacks; its object stays as it is.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Destroy was called; it goes at the frame's destroy point (GetComponent skips it already).
  bool isDestroying() const { return destroying_; }

  // Callbacks, called by the world. Creation (Awake) runs once, when the object is first active
  // in the scene; Start once, before the component's first physics step or frame update.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Calls by name on this component. A name the class did not register is logged as an error.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;
  // Calls a registered method now; false (and a log line) when it does not exist or the
  // argument does not fit its parameter.
  bool CallMethod(std::string_view method, const MessageArg& arg = {});

  // Routines owned by this component (see Routine.h).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  template <class T>
  T* GetComponent() const;

  virtual const MethodTable& Methods() const;
  virtual uint32_t CallbackMask() const { return 0; }
  virtual std::unique_ptr<Component> Clone() const = 0;
  // A readable class name for log lines.
  virtual std::string TypeName() const;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  uint64_t sequence_ = 0;  // creation order, for stable iteration
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroying_ = false;
  // started, enabled, not being destroyed and on an active object: what the per-frame lists
  // test, kept up to date by the world so the lists need not look at the object.
  bool live_ = false;
  uint8_t listed_ = 0;          // the per-frame lists (CallbackBits) it is in
  uint32_t listIndex_[3] = {};  // its place in each of them
};

namespace detail {
std::string Demangle(const char* name);
}

// CRTP base that supplies copying, the method table and the callback mask of a class.
template <class Self, class Base = Component>
class Script : public Base {
 public:
  // Naming tableAtStart_ here makes the program build the class's method table as it starts,
  // rather than on the first call by name, which may come in play.
  Script() { (void)tableAtStart_; }

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  const MethodTable& Methods() const override { return Table(); }
  std::string TypeName() const override { return detail::Demangle(typeid(Self).name()); }

  uint32_t CallbackMask() const override {
    uint32_t mask = Base::CallbackMask();
    // A member pointer's class is the class that declares the function, so these tell which
    // callbacks the class (or a base below Component) overrides.
    if constexpr (!std::is_same_v<decltype(&Self::Update), void (Component::*)()>)
      mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&Self::LateUpdate), void (Component::*)()>)
      mask |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&Self::FixedUpdate), void (Component::*)()>)
      mask |= kCallsFixedUpdate;
    return mask;
  }

  static const MethodTable& Table() {
    static const MethodTable table = [] {
      MethodTable t;
      if constexpr (requires { Base::Table(); }) t.CopyFrom(Base::Table());
      if constexpr (requires(MethodRegistry<Self> & r) { Self::RegisterMethods(r); }) {
        MethodRegistry<Self> r(t);
        Self::RegisterMethods(r);
      }
      return t;
    }();
    return table;
  }

 private:
  static inline const MethodTable& tableAtStart_ = Table();
};

}  // namespace engine
