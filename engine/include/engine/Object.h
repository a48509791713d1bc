// Objects with stable handles, and Ref<T>: the only way a component should keep a reference to
// another object or component.
//
// A Ref never dangles: once its target is destroyed it reads as null (the generation in the
// handle no longer matches). When a tree is copied (a template instantiated or a live object
// copied), every Ref inside the copied components that points into the copied tree is redirected
// to the corresponding copy; Refs that point outside the tree keep their target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

struct Handle {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;
  constexpr bool operator==(const Handle&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
  constexpr uint64_t Key() const { return (uint64_t{generation} << 32) | index; }
};

class Object {
 public:
  Object();
  // A copy is a new object with a handle of its own.
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Handle handle() const { return handle_; }

  // Game objects and components are made and destroyed again and again while the game runs (a
  // coin's pull, an effect's copy); their blocks go back to free lists by size and are taken for
  // the next ones, so that steady frames do not allocate for them.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  // The live object behind a handle, or null when it was destroyed. Inline: every Ref read goes
  // through it, many times a frame.
  static Object* Resolve(Handle h);
  // Number of live objects (game objects and components), for leak checks.
  static size_t LiveCount();

 private:
  Handle handle_;
};

namespace detail {
// The slot table behind handles (Object.cpp owns it and keeps these two up to date). Index 0 is
// never used; a freed slot gets a new generation, which turns every old handle to it into null.
struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
extern constinit const HandleSlot* handleSlots;
extern constinit size_t handleSlotCount;
}  // namespace detail

inline Object* Object::Resolve(Handle h) {
  if (!h || h.index >= detail::handleSlotCount) return nullptr;
  const detail::HandleSlot& s = detail::handleSlots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

namespace detail {
// Called by Ref's copy; records the copy for redirection while a tree copy is in progress.
void NoteCopiedRef(Handle* h);
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
  Ref(T& p) : h_(static_cast<const Object&>(p).handle()) {}
  Ref(const Ref& o) : h_(o.h_) { detail::NoteCopiedRef(&h_); }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}
  Ref& operator=(const Ref& o) {
    h_ = o.h_;
    return *this;
  }
  Ref& operator=(T* p) { return *this = Ref(p); }
  Ref& operator=(std::nullptr_t) {
    h_ = {};
    return *this;
  }

  T* get() const { return static_cast<T*>(Object::Resolve(h_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  Handle handle() const { return h_; }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  Handle h_;
};

}  // namespace engine
