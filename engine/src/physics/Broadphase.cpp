/*
 * Runs Bullet's broadphase step with a pair search that sets aside subtree pairs holding only
 * quiet proxies. The loud proxies are kept in a list as they are created and destroyed; each step
 * marks their leaves and ancestors in a hash table, and the search descends only where at least
 * one side is marked. The pairs set aside are walked later, and only as far as needed, to give the
 * clean-up the count that a full search would have given it. Marks hold for one step, since the
 * trees change between steps.
 */
#include "physics/Broadphase.h"

#include <algorithm>

namespace engine::physics {

namespace {

// Bullet's lists of the proxies of a stage.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  // links[0] is the previous proxy and links[1] the next; the item becomes the new head.
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  // Without a previous proxy the item is the head, so the list itself must move on; `list`
  // therefore has to be the list that holds the item.
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

}  // namespace

FilteredDbvtBroadphase::FilteredDbvtBroadphase(int quietGroups) : quietGroups_(quietGroups) {
  // The table's size must stay a power of two, 256 slots here: SlotOf yields markBits_ bits and
  // probing wraps with a mask of size - 1.
  markBits_ = 8;
  marks_.resize(size_t{1} << markBits_);
  stack_.reserve(256);
  loudStack_.reserve(256);
  walkStack_.reserve(128);
  skipped_.reserve(256);
}

bool FilteredDbvtBroadphase::Quiet(int group, int mask) const {
  // With quietGroups_ 2, group 2 and mask 1 are quiet: neither of two such proxies has the other's
  // group in its mask. Mask 3 would make the proxy loud, because it accepts group 2.
  return (group & ~quietGroups_) == 0 && (mask & quietGroups_) == 0;
}

btBroadphaseProxy* FilteredDbvtBroadphase::createProxy(const btVector3& aabbMin,
                                                       const btVector3& aabbMax, int shapeType,
                                                       void* userPtr, int collisionFilterGroup,
                                                       int collisionFilterMask,
                                                       btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(
      aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup, collisionFilterMask, dispatcher);
  if (!Quiet(collisionFilterGroup, collisionFilterMask))
    loud_.push_back(static_cast<btDbvtProxy*>(proxy));
  return proxy;
}

void FilteredDbvtBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  // The pointer must leave loud_ before the base class destroys the proxy, or the next marking
  // would follow it. The last entry fills the gap, as the list's order affects only the order of
  // marking. A quiet proxy is not found here.
  auto it = std::find(loud_.begin(), loud_.end(), proxy);
  if (it != loud_.end()) {
    *it = loud_.back();
    loud_.pop_back();
  }
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void FilteredDbvtBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  Collide(dispatcher);
  performDeferredRemoval(dispatcher);
}

void FilteredDbvtBroadphase::Collide(btDispatcher* dispatcher) {
  // Bullet's own steps, in its order: a little tree optimisation, the proxies that stood still
  // for a whole round of stages over to the fixed tree, the search, the clean-up of pairs whose
  // leaves part.
  m_sets[0].optimizeIncremental(1 + (m_sets[0].m_leaves * m_dupdates) / 100);
  if (m_fixedleft) {
    // The count is taken from the leaves present now; m_fixedleft falls by it until the fixed tree
    // has had its share of optimisation after the last move into it.
    const int count = 1 + (m_sets[1].m_leaves * m_fupdates) / 100;
    m_sets[1].optimizeIncremental(1 + (m_sets[1].m_leaves * m_fupdates) / 100);
    m_fixedleft = std::max(0, m_fixedleft - count);
  }
  m_stageCurrent = (m_stageCurrent + 1) % STAGECOUNT;
  btDbvtProxy* current = m_stageRoots[m_stageCurrent];
  if (current) {
    do {
      // Read the next proxy first: moving this one to the other list overwrites its links.
      btDbvtProxy* next = current->links[1];
      ListRemove(current, m_stageRoots[current->stage]);
      ListAppend(current, m_stageRoots[STAGECOUNT]);
      m_sets[0].remove(current->leaf);
      ATTRIBUTE_ALIGNED16(btDbvtVolume)
      volume = btDbvtVolume::FromMM(current->m_aabbMin, current->m_aabbMax);
      current->leaf = m_sets[1].insert(volume, current);
      current->stage = STAGECOUNT;
      current = next;
    } while (current);
    m_fixedleft = m_sets[1].m_leaves;
    m_needcleanup = true;
  }
  // Cleared once for both searches, since CountSkipped needs the pairs that each of them set
  // aside.
  skipped_.clear();
  if (m_deferedcollide) {
    // Marking has to follow the tree changes above, which alter leaves and their ancestors, and
    // come before the searches that read the marks.
    MarkLoudNodes();
    // Moving proxies are searched against fixed ones, then among themselves; two fixed proxies are
    // not searched against each other.
    Search(m_sets[0].m_root, m_sets[1].m_root);
    Search(m_sets[0].m_root, m_sets[0].m_root);
  }
  if (m_needcleanup) {
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    if (pairs.size() > 0) {
      // Bullet counts every leaf pair its search met; how many only matters up to the number
      // of pairs.
      if (m_newpairs < pairs.size()) m_newpairs += CountSkipped(pairs.size() - m_newpairs);
      // Checks as many pairs as were met, or m_cupdates percent if that is more, but no more than
      // exist: 200 pairs, 30 met and 10 percent give 30.
      int ni = std::min(pairs.size(), std::max(m_newpairs, (pairs.size() * m_cupdates) / 100));
      for (int i = 0; i < ni; ++i) {
        btBroadphasePair& p = pairs[(m_cid + i) % pairs.size()];
        auto* pa = static_cast<btDbvtProxy*>(p.m_pProxy0);
        auto* pb = static_cast<btDbvtProxy*>(p.m_pProxy1);
        if (!Intersect(pa->leaf->volume, pb->leaf->volume)) {
          m_paircache->removeOverlappingPair(pa, pb, dispatcher);
          // A removal uses up one check, and stepping i back looks at the same place again, where
          // another pair may now sit.
          --ni;
          --i;
        }
      }
      // The clean-up may have removed the last pair, and the remainder by zero must be avoided.
      // Otherwise m_cid makes the next step resume where this one stopped.
      if (pairs.size() > 0)
        m_cid = (m_cid + ni) % pairs.size();
      else
        m_cid = 0;
    }
  }
  ++m_pid;
  m_newpairs = 1;
  m_needcleanup = false;
  if (m_updates_call > 0)
    m_updates_ratio = m_updates_done / static_cast<btScalar>(m_updates_call);
  else
    m_updates_ratio = 0;
  // Halving both counters lets older steps fade from the ratio.
  m_updates_done /= 2;
  m_updates_call /= 2;
}

// Bullet's tree-against-tree walk, node pairs pushed in its order; `leaf` is told of each pair
// of overlapping leaves and stops the walk by returning false.
template <class Leaf>
bool FilteredDbvtBroadphase::Walk(NodePair start, Leaf leaf) {
  // The stack is shared between calls, so `leaf` must not start another Walk.
  stack_.clear();
  stack_.push_back(start);
  while (!stack_.empty()) {
    const NodePair p = stack_.back();
    stack_.pop_back();
    // A node against itself splits into each child against itself and the two children against
    // each other, so no pair comes up twice; a leaf against itself yields nothing.
    if (p.a == p.b) {
      if (p.a->isinternal()) {
        stack_.push_back({p.a->childs[0], p.a->childs[0]});
        stack_.push_back({p.a->childs[1], p.a->childs[1]});
        stack_.push_back({p.a->childs[0], p.a->childs[1]});
      }
    } else if (Intersect(p.a->volume, p.b->volume)) {
      if (p.a->isinternal()) {
        if (p.b->isinternal()) {
          stack_.push_back({p.a->childs[0], p.b->childs[0]});
          stack_.push_back({p.a->childs[1], p.b->childs[0]});
          stack_.push_back({p.a->childs[0], p.b->childs[1]});
          stack_.push_back({p.a->childs[1], p.b->childs[1]});
        } else {
          stack_.push_back({p.a->childs[0], p.b});
          stack_.push_back({p.a->childs[1], p.b});
        }
      } else if (p.b->isinternal()) {
        stack_.push_back({p.a, p.b->childs[0]});
        stack_.push_back({p.a, p.b->childs[1]});
      } else if (!leaf(p.a, p.b)) {
        return false;
      }
    }
  }
  return true;
}

void FilteredDbvtBroadphase::Search(const btDbvtNode* root0, const btDbvtNode* root1) {
  if (!root0 || !root1) return;
  // Bullet's walk, with whether each side is loud carried along: a quiet node's children are
  // quiet too, so only a loud node's children are looked up, and a pair of quiet sides is set
  // aside as it comes up instead of when the walk would reach it (the order of the rest stays).
  loudStack_.clear();
  auto add = [this](const btDbvtNode* a, bool loudA, const btDbvtNode* b, bool loudB) {
    if (loudA || loudB)
      loudStack_.push_back({a, b, loudA, loudB});
    else
      skipped_.push_back({a, b});
  };
  // With no loud proxy in either tree, the pair of roots is set aside at once and the loop does
  // not run.
  add(root0, Marked(root0), root1, Marked(root1));
  while (!loudStack_.empty()) {
    const LoudPair p = loudStack_.back();
    loudStack_.pop_back();
    if (p.a == p.b) {
      if (p.a->isinternal()) {
        const btDbvtNode* c0 = p.a->childs[0];
        const btDbvtNode* c1 = p.a->childs[1];
        const bool loud0 = Marked(c0), loud1 = Marked(c1);  // p.a is loud
        add(c0, loud0, c0, loud0);
        add(c1, loud1, c1, loud1);
        add(c0, loud0, c1, loud1);
      }
    } else if (Intersect(p.a->volume, p.b->volume)) {
      if (p.a->isinternal()) {
        const btDbvtNode* a0 = p.a->childs[0];
        const btDbvtNode* a1 = p.a->childs[1];
        // A quiet parent has no marked children, so the lookup is needed only below a loud one.
        const bool loudA0 = p.loudA && Marked(a0), loudA1 = p.loudA && Marked(a1);
        if (p.b->isinternal()) {
          const btDbvtNode* b0 = p.b->childs[0];
          const btDbvtNode* b1 = p.b->childs[1];
          const bool loudB0 = p.loudB && Marked(b0), loudB1 = p.loudB && Marked(b1);
          add(a0, loudA0, b0, loudB0);
          add(a1, loudA1, b0, loudB0);
          add(a0, loudA0, b1, loudB1);
          add(a1, loudA1, b1, loudB1);
        } else {
          add(a0, loudA0, p.b, p.loudB);
          add(a1, loudA1, p.b, p.loudB);
        }
      } else if (p.b->isinternal()) {
        const btDbvtNode* b0 = p.b->childs[0];
        const btDbvtNode* b1 = p.b->childs[1];
        add(p.a, p.loudA, b0, p.loudB && Marked(b0));
        add(p.a, p.loudA, b1, p.loudB && Marked(b1));
      } else {
        // At least one side is loud here, which does not mean the pair is accepted: the pair cache
        // still applies its group and mask filter.
        Offer(p.a, p.b);
      }
    }
  }
}

void FilteredDbvtBroadphase::Offer(const btDbvtNode* a, const btDbvtNode* b) {
  if (a == b) return;
  m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data),
                                  static_cast<btDbvtProxy*>(b->data));
  // Counted whether or not the cache keeps the pair, because the clean-up goes by leaf pairs met.
  ++m_newpairs;
}

// Expects `enough` to be at least 1, which the caller's comparison ensures. With 40 pairs and 12
// already met it is 28, and the walk stops at the 28th leaf pair. The nodes in skipped_ are only
// valid while the trees stay as they were searched.
int FilteredDbvtBroadphase::CountSkipped(int enough) {
  int count = 0;
  for (const NodePair& skipped : skipped_) {
    const bool more = Walk(skipped, [&count, enough](const btDbvtNode*, const btDbvtNode*) {
      return ++count < enough;
    });
    if (!more) return count;
  }
  return count;
}

// ---------------------------------------------------------------- marks

namespace {
size_t SlotOf(const btDbvtNode* n, int bits) {
  // The product's top bits pick the slot, as the low bits of aligned addresses hardly differ. With
  // 8 bits the shift is 56, giving 0 to 255; `bits` must not be 0, since a shift by 64 is
  // undefined.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(n) * 0x9E3779B97F4A7C15ull) >>
                             (64 - bits));
}
}  // namespace

void FilteredDbvtBroadphase::MarkLoudNodes() {
  // Raising the round makes all earlier marks stale without touching the table. Round 0 is skipped
  // because an unused slot carries it and would pass for a marked one.
  if (++round_ == 0) {  // after four billion steps: the old rounds' marks must not count
    std::fill(marks_.begin(), marks_.end(), Slot{});
    round_ = 1;
  }
  marked_ = 0;
  // A node's ancestors are marked once it is.
  for (btDbvtProxy* proxy : loud_)
    for (const btDbvtNode* n = proxy->leaf; n && Mark(n); n = n->parent) {
    }
}

bool FilteredDbvtBroadphase::Mark(const btDbvtNode* n) {
  // Keeping the table at most half full guarantees that a probe meets a free slot and ends. With
  // 256 slots, the 129th mark makes it grow first.
  if ((marked_ + 1) * 2 > marks_.size()) GrowMarks();
  const size_t mask = marks_.size() - 1;
  for (size_t i = SlotOf(n, markBits_);; i = (i + 1) & mask) {
    Slot& s = marks_[i];
    // A slot from an earlier round counts as free and is overwritten.
    if (s.round != round_) {
      s = {n, round_};
      ++marked_;
      return true;
    }
    // Finding the node already here tells MarkLoudNodes to stop climbing, as its ancestors are in
    // the table too.
    if (s.node == n) return false;
  }
}

bool FilteredDbvtBroadphase::Marked(const btDbvtNode* n) const {
  const size_t mask = marks_.size() - 1;
  for (size_t i = SlotOf(n, markBits_);; i = (i + 1) & mask) {
    const Slot& s = marks_[i];
    // The first stale slot ends the search: marks are not removed within a round, so the node
    // would have been placed no later than here.
    if (s.round != round_) return false;
    if (s.node == n) return true;
  }
}

void FilteredDbvtBroadphase::GrowMarks() {
  std::vector<Slot> old;
  old.swap(marks_);
  ++markBits_;
  marks_.assign(size_t{1} << markBits_, Slot{});
  marked_ = 0;
  // Slots depend on markBits_, so this round's nodes are placed anew and stale ones dropped. Mark
  // cannot grow the table again from here, because the old marks fill at most a quarter of it.
  for (const Slot& s : old)
    if (s.round == round_) Mark(s.node);
}

}  // namespace engine::physics
