// Slots of the scene's list of colliders (the ones that moved since the last sync), visited in
// the list's order without sorting. A word of bits per 64 slots, and a bit per word that holds
// any: the list keeps a thousand parked track colliders, and a sync, which every query makes,
// mostly finds one or two slots set, or none.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics {

class SlotSet {
 public:
  void Reserve(size_t slots) {
    words_.reserve(slots / 64 + 1);
    summary_.reserve(slots / 4096 + 1);
  }

  void Insert(size_t slot) {
    const size_t word = slot / 64;
    if (word >= words_.size()) {
      words_.resize(word + 1, 0);
      summary_.resize(word / 64 + 1, 0);
    }
    words_[word] |= uint64_t{1} << (slot % 64);
    summary_[word / 64] |= uint64_t{1} << (word % 64);
  }

  // The slot leaves the list: the slots above it move one down, as the list's entries do.
  void Close(size_t slot) {
    const size_t first = slot / 64;
    if (first >= words_.size()) return;
    const unsigned bit = slot % 64;
    const uint64_t word = words_[first];
    const uint64_t below = word & ((uint64_t{1} << bit) - 1);
    const uint64_t above = bit == 63 ? 0 : (word >> (bit + 1)) << bit;
    words_[first] = below | above;
    for (size_t w = first; w < words_.size(); ++w) {
      if (w > first) words_[w] >>= 1;
      if (w + 1 < words_.size()) words_[w] |= (words_[w + 1] & 1) << 63;
    }
    for (size_t w = first; w < words_.size(); ++w) {
      const uint64_t mask = uint64_t{1} << (w % 64);
      if (words_[w])
        summary_[w / 64] |= mask;
      else
        summary_[w / 64] &= ~mask;
    }
  }

  // Calls visit(slot) for every slot, in increasing order, and empties the set. The visit may
  // insert slots: those in words still to come are visited too, the others only emptied (each
  // word is read once, when the visit reaches it).
  template <class Visit>
  void Drain(Visit&& visit) {
    for (size_t w = NextWord(0); w < words_.size(); w = NextWord(w + 1))
      for (uint64_t bits = words_[w]; bits; bits &= bits - 1)
        visit(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
    for (size_t s = 0; s < summary_.size(); ++s) {
      for (uint64_t m = summary_[s]; m; m &= m - 1)
        words_[s * 64 + static_cast<size_t>(std::countr_zero(m))] = 0;
      summary_[s] = 0;
    }
  }

 private:
  // The first word from `from` on that holds a slot, or words_.size().
  size_t NextWord(size_t from) const {
    for (size_t s = from / 64; s < summary_.size(); ++s) {
      uint64_t m = summary_[s];
      if (s == from / 64) m &= ~uint64_t{0} << (from % 64);
      if (m) return s * 64 + static_cast<size_t>(std::countr_zero(m));
    }
    return words_.size();
  }

  std::vector<uint64_t> words_;
  std::vector<uint64_t> summary_;  // bit w % 64 of summary_[w / 64]: words_[w] is not zero
};

}  // namespace engine::physics
