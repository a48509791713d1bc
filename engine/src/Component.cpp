/*
 * Gives a component its switched-on state, its calls by method name and its routines. Timed calls
 * and routines are held by the world, which the methods here pass the component to, so they need a
 * component that has its owner. CallMethod instead looks the name up in the table from Methods()
 * and runs the entry at once.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// The owner is not taken from the original; only the enabled flag is.
Component::Component(const Component& o) : Object(o), enabled_(o.enabled_) {}

Component::~Component() = default;

const std::string& Component::name() const {
  return owner_->name();
}

// The flag changes before the world is told, so the world's handler already sees the new state.
// Without an owner only the flag is kept.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) {
    owner_->NoteLayoutChange();
    owner_->world().ComponentEnabledChanged(*this);
  }
}

const MethodTable& Component::Methods() const {
  static const MethodTable empty;
  return empty;
}

std::string Component::TypeName() const {
  return detail::Demangle(typeid(*this).name());
}

void Component::Invoke(std::string_view method, float delaySeconds) {
  // The repeat of -1 marks a single call; InvokeRepeating never passes a negative one.
  world().ScheduleInvoke(*this, method, delaySeconds, -1.0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  world().ScheduleInvoke(*this, method, delaySeconds, repeatSeconds > 0 ? repeatSeconds : 0.0);
}

void Component::CancelInvoke() {
  world().CancelInvokes(*this, {});
}
void Component::CancelInvoke(std::string_view method) {
  // An empty name would otherwise mean every method, as in the overload above.
  if (!method.empty()) world().CancelInvokes(*this, method);
}
bool Component::IsInvoking() const {
  return world().HasInvoke(*this, {});
}
bool Component::IsInvoking(std::string_view method) const {
  return !method.empty() && world().HasInvoke(*this, method);
}

bool Component::CallMethod(std::string_view method, const MessageArg& arg) {
  const MethodEntry* e = Methods().Find(method);
  if (!e) {
    Log::Error(TypeName() + " has no method '" + std::string(method) + "'");
    return false;
  }
  if (!e->call(*this, arg)) {
    Log::Error(TypeName() + "." + std::string(method) + ": the argument does not fit");
    return false;
  }
  return true;
}

RoutineId Component::StartRoutine(Routine routine) {
  return world().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
  world().StopRoutine(*this, id);
}
void Component::StopAllRoutines() {
  world().StopRoutines(*this);
}

namespace detail {
std::string Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : name;
  // The demangler allocates its result with malloc, so it is freed here, after the copy; free
  // accepts the null of a failure.
  std::free(d);
  return out;
}
}  // namespace detail

}  // namespace engine
