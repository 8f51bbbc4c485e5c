#pragma once

#include <cstddef>
#include <memory>

// A buffer of n bytes that the caller fills before reading. Where the library lacks the form that
// leaves the bytes unset, they are zeroed instead.
inline std::unique_ptr<char[]> MakeByteBuffer(std::size_t n)
{
#if defined(__cpp_lib_smart_ptr_for_overwrite)
    return std::make_unique_for_overwrite<char[]>(n);
#else
    return std::make_unique<char[]>(n);
#endif
}
