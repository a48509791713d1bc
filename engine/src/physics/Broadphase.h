// Bullet's dynamic-tree broadphase, with a pair search that leaves out the parts of the trees
// where only colliders sit that can never meet one another.
//
// The track's colliders all move every frame, so they all stay in the tree of moving proxies,
// and Bullet's search meets every overlap among them only for the collision filter to turn it
// away (static colliders never meet static ones). Here a proxy is quiet when its filter group
// lies within `quietGroups` and its mask outside them, so that two quiet proxies never pass the
// filter; the search skips every pair of subtrees that holds quiet proxies only. All else is
// what Bullet's own search does: the same pairs are offered to the pair cache in the same order,
// the trees, stages and clean-up go as they would, so the pair cache, and with it the order of
// contacts and of the solver, stays the same to the bit.
//
// The filter groups and masks of a proxy stay as they were made (Bullet's world changes them by
// making the proxy again), and the pair cache has no filter callback of its own.
#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics {

class FilteredDbvtBroadphase : public btDbvtBroadphase {
 public:
  explicit FilteredDbvtBroadphase(int quietGroups);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                 btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

  // Bullet's ray walk over both trees (its test on the same values, in its order), telling
  // `leaf` of each proxy whose bounds the segment from `from` may reach, with a stack kept from
  // ray to ray: queries are made several times a frame, and the result is the exact tests'.
  template <class Leaf>
  void RayWalk(const btVector3& from, const btVector3& directionInverse,
               const unsigned int signs[3], btScalar lambdaMax, Leaf&& leaf);
  // The same over the proxies whose bounds in the trees overlap `box` (Bullet's box test), also
  // with the kept stack.
  template <class Leaf>
  void BoxWalk(const btDbvtVolume& box, Leaf&& leaf);

 private:
  // Both trees, depth first, into every node whose volume `reaches` accepts, telling `leaf` of
  // the proxies at the leaves.
  template <class Reaches, class Leaf>
  void WalkTrees(Reaches&& reaches, Leaf&& leaf);

  struct NodePair {
    const btDbvtNode* a;
    const btDbvtNode* b;
  };

  bool Quiet(int group, int mask) const;
  // Bullet's collide step, searching with Search.
  void Collide(btDispatcher* dispatcher);
  struct LoudPair {
    const btDbvtNode* a;
    const btDbvtNode* b;
    bool loudA, loudB;  // a loud proxy lies below the node
  };

  // Bullet's tree-against-tree search, without the subtree pairs of quiet proxies only (kept in
  // skipped_ instead).
  void Search(const btDbvtNode* root0, const btDbvtNode* root1);
  void Offer(const btDbvtNode* a, const btDbvtNode* b);
  template <class Leaf>
  bool Walk(NodePair start, Leaf leaf);
  // How many leaf pairs Bullet's search would have found in the skipped subtree pairs, counting
  // no further than `enough`.
  int CountSkipped(int enough);

  // Nodes with a loud (not quiet) proxy below them, for this step.
  void MarkLoudNodes();
  bool Mark(const btDbvtNode* n);  // false when already marked
  bool Marked(const btDbvtNode* n) const;
  void GrowMarks();

  int quietGroups_;
  std::vector<btDbvtProxy*> loud_;
  std::vector<NodePair> stack_, skipped_;
  std::vector<LoudPair> loudStack_;
  std::vector<const btDbvtNode*> walkStack_;  // of RayWalk and BoxWalk
  struct Slot {
    const btDbvtNode* node = nullptr;
    uint32_t round = 0;  // the step the node was marked in
  };
  std::vector<Slot> marks_;
  int markBits_ = 0;
  size_t marked_ = 0;
  uint32_t round_ = 0;
};

template <class Reaches, class Leaf>
void FilteredDbvtBroadphase::WalkTrees(Reaches&& reaches, Leaf&& leaf) {
  for (const btDbvt& set : m_sets) {
    if (!set.m_root) continue;
    walkStack_.clear();
    walkStack_.push_back(set.m_root);
    while (!walkStack_.empty()) {
      const btDbvtNode* node = walkStack_.back();
      walkStack_.pop_back();
      if (!reaches(node->volume)) continue;
      if (node->isinternal()) {
        walkStack_.push_back(node->childs[0]);
        walkStack_.push_back(node->childs[1]);
      } else {
        leaf(static_cast<const btBroadphaseProxy*>(node->data));
      }
    }
  }
}

template <class Leaf>
void FilteredDbvtBroadphase::RayWalk(const btVector3& from, const btVector3& directionInverse,
                                     const unsigned int signs[3], btScalar lambdaMax, Leaf&& leaf) {
  WalkTrees(
      [&](const btDbvtVolume& volume) {
        // Bullet's walk takes the node's bounds less the zero-sized box of a ray: the same
        // values.
        const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        btScalar enter = 1;
        return btRayAabb2(from, directionInverse, signs, bounds, enter, 0, lambdaMax);
      },
      leaf);
}

template <class Leaf>
void FilteredDbvtBroadphase::BoxWalk(const btDbvtVolume& box, Leaf&& leaf) {
  WalkTrees([&](const btDbvtVolume& volume) { return Intersect(volume, box); }, leaf);
}

}  // namespace engine::physics
