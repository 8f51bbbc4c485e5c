#pragma once

#include <atomic>

namespace testing_support {

// How many more allocations of the test program may succeed before one fails with bad_alloc;
// below 0, every one succeeds.
extern std::atomic<long> allocationsLeft;

// Whether allocations can be made to fail here: not where a tool such as valgrind puts its own
// allocation functions in place of the program's.
bool AllocationsCanFail();

} // namespace testing_support
