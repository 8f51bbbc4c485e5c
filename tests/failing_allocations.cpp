// Every allocation of the test program can be made to fail, to run out of memory at each step of
// a run in turn. The allocation functions live alone here, so that no caller sees them inline.
#include "failing_allocations.h"

#include <cstdlib>
#include <new>

namespace testing_support {

std::atomic<long> allocationsLeft{-1};

} // namespace testing_support

void* operator new(std::size_t size)
{
    if (testing_support::allocationsLeft.load() >= 0 && testing_support::allocationsLeft.fetch_sub(1) == 0) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
