// The world's animation phase: every enabled clip player and animator, advanced once a frame
// after the routines (see World.h).
#pragma once

#include "engine/Blocks.h"
#include "engine/World.h"

namespace engine {

class Animation;
class Animator;

namespace anim {

class AnimationSystem : public WorldModule {
 public:
  static AnimationSystem& Of(World& world);

  void Add(Animation* a);
  void Remove(Animation* a);
  void Add(Animator* a);
  void Remove(Animator* a);

  void Animate(World& world) override;

 private:
  template <class T>
  void AddTo(BlockVector<T*>& list, T* item);
  template <class T>
  void RemoveFrom(BlockVector<T*>& list, T* item);

  // From the free lists: a new peak of animated objects in play (a panel that comes and goes)
  // takes no heap allocation.
  BlockVector<Animation*> players_;
  BlockVector<Animator*> animators_;
  // While the lists are walked, removals leave holes (null) that are closed afterwards.
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace anim
}  // namespace engine
