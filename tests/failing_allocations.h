#pragma once

#include <atomic>

namespace testing_support {

// How many more allocations of the test program may succeed before one fails with bad_alloc;
// below 0, every one succeeds.
extern std::atomic<long> allocationsLeft;

} // namespace testing_support
