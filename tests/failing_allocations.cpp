// Every allocation of the test program can be made to fail, to run out of memory at each step of
// a run in turn. The allocation functions live alone here, so that no caller sees them inline.
#include "failing_allocations.h"

#include <cstdlib>
#include <new>

namespace testing_support {

std::atomic<long> allocationsLeft{-1};

bool AllocationsCanFail()
{
    allocationsLeft = 0;
    bool failed = false;
    try {
        ::operator delete(::operator new(16));
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    allocationsLeft = -1;
    return failed;
}

} // namespace testing_support

// ThreadSanitizer's runtime brings allocation functions of its own, which cannot be replaced:
// there, no allocation fails and the tests that need one to are skipped.
#if !defined(TOVRIK_THREAD_SANITIZED)
// None of them is inlined, so that the probe above meets whatever a tool put in their place.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    if (testing_support::allocationsLeft.load() >= 0 && testing_support::allocationsLeft.fetch_sub(1) == 0) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

// The library's own non-throwing form (std::stable_sort's buffer, among others) is answered here
// too, so that what it hands out is freed as it was got.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

#endif
