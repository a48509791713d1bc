// Counts heap allocations of the whole process, for "allocations per frame" figures.
//
// Where they come from: with LANERUSH_ALLOCATION_SITES set in the environment, the call stack of
// every allocation made while watching (between Watch(true) and Watch(false)) in a frame that
// EndWatchedFrame(true) then keeps is recorded, and at exit the stacks are printed to standard
// error, the most frequent first, as "module +offset" lines. bench/allocation-sites runs a program
// that way and turns the offsets into functions and source lines (build with -g for those). Without
// the variable both calls cost a test of one flag.
#pragma once

#include <cstdint>

namespace bench {
uint64_t AllocationCount();

// Watching on or off around the part of a frame whose allocations count; its stacks are held
// back until EndWatchedFrame says whether the frame counted after all (it may have ended a run).
void Watch(bool on);
void EndWatchedFrame(bool keep);
}  // namespace bench
