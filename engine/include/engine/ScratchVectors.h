// Vectors for work inside one call that keep their capacity from call to call, so that steady
// frames allocate nothing. Calls may nest (a callback that re-enters the same code), so each
// nesting level takes its own vector:
//
//   ScratchVectors<GameObject*> scratch_;
//   void Walk() {
//     auto lease = scratch_.Take();   // empty, with the capacity of earlier calls
//     std::vector<GameObject*>& list = *lease;
//     ...
//   }                                 // given back (and cleared) here
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T>
class ScratchVectors {
 public:
  class Lease {
   public:
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() {
      vector_.clear();
      --owner_.depth_;
    }
    std::vector<T>& operator*() { return vector_; }
    std::vector<T>* operator->() { return &vector_; }

   private:
    friend class ScratchVectors;
    Lease(ScratchVectors& owner, std::vector<T>& v) : owner_(owner), vector_(v) {}
    ScratchVectors& owner_;
    std::vector<T>& vector_;
  };

  Lease Take() {
    // Each level's vector stays where it is while the list of levels grows.
    if (depth_ == pool_.size()) pool_.push_back(std::make_unique<std::vector<T>>());
    std::vector<T>& v = *pool_[depth_++];
    v.clear();
    return Lease(*this, v);
  }

 private:
  std::vector<std::unique_ptr<std::vector<T>>> pool_;
  size_t depth_ = 0;
};

}  // namespace engine
