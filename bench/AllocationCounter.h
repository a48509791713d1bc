// Counts heap allocations of the whole process, for "allocations per frame" figures.
#pragma once

#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
