#pragma once

#include <cstddef>
#include <vector>

#include "map/large_array.h"

// A text of an object: its NUL-terminated characters, kept in the map's text store.
class ObjectText {
public:
    ObjectText() = default;
    explicit ObjectText(const char* text) : text(text) {}
    const char* get() const { return text; }
    explicit operator bool() const { return text != nullptr; }
    char operator[](std::size_t i) const { return text[i]; }

private:
    const char* text = nullptr;
};

// The texts copied out of the object records, each with its terminating NUL, packed in large
// blocks that live as long as the store.
class TextStore {
public:
    // Room for a text of `length` characters; the caller writes them, the NUL is already there.
    char* Reserve(std::size_t length)
    {
        if (length < BlockSize - used && !blocks.empty()) {
            char* text = blocks.back().get() + used;
            used += length + 1;
            text[length] = '\0';
            return text;
        }
        return ReserveInNewBlock(length);
    }

private:
    // Room for a text that the block being filled cannot take.
    char* ReserveInNewBlock(std::size_t length);
    static constexpr std::size_t BlockSize = std::size_t{2} << 20;
    std::vector<LargeArray<char>> blocks;
    std::size_t used = BlockSize;
};
