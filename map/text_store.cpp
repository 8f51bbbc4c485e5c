#include "map/text_store.h"

char* TextStore::ReserveInNewBlock(std::size_t length)
{
    // A text longer than a block gets a block of its own; the block being filled stays last.
    if (length + 1 > BlockSize) {
        auto own = MakeLargeArrayForOverwrite<char>(length + 1);
        char* text = own.get();
        blocks.insert(blocks.end() - (blocks.empty() ? 0 : 1), std::move(own));
        text[length] = '\0';
        return text;
    }
    blocks.push_back(MakeLargeArrayForOverwrite<char>(BlockSize));
    used = 0;
    char* text = blocks.back().get() + used;
    used += length + 1;
    text[length] = '\0';
    return text;
}
