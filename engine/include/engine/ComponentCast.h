// The cast behind GetComponent and its kin: what dynamic_cast<T*> gives for a component, with
// the answer for each class of component kept once found. Finding a component by type runs many
// times a frame over objects of a handful of classes, and the standard cast walks the class tree
// every time; its answer (the T inside a component, or none) depends only on the component's
// class, so the offset it gave is used again for the next component of that class.
//
//   if (auto* body = engine::ComponentCast<engine::Rigidbody>(component)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

namespace detail {

// The classes met for one wanted type: two ways in each of a few sets, chosen by the address of
// the class's type record; a new class takes the older way of its set. Per thread: worlds may
// run on several.
struct CastMemo {
  static constexpr int kSets = 16;
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;  // components of this class are no T
  struct Way {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the component to the T in it, or kNone
  };
  Way ways[kSets][2] = {};

  static int SetOf(const std::type_info* type) {
    return static_cast<int>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15u) >> 60);
  }
};
static_assert(CastMemo::kSets == 16, "SetOf keeps the top four bits of the product");

}  // namespace detail

template <class T, class C>
T* ComponentCast(C* component) {
  thread_local detail::CastMemo memo;
  const std::type_info* type = &typeid(*component);
  detail::CastMemo::Way* set = memo.ways[detail::CastMemo::SetOf(type)];
  char* base = reinterpret_cast<char*>(component);
  for (int w = 0; w < 2; ++w)
    if (set[w].type == type)
      return set[w].offset == detail::CastMemo::kNone ? nullptr
                                                      : reinterpret_cast<T*>(base + set[w].offset);
  T* cast = dynamic_cast<T*>(component);
  set[1] = set[0];
  set[0] = {type, cast ? reinterpret_cast<char*>(cast) - base : detail::CastMemo::kNone};
  return cast;
}

}  // namespace engine
