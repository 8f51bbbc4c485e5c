#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "map/large_array.h"
#include "map/outcome.h"

// The source of a map's bytes: a regular file opened for reading (never blocking), or bytes in
// memory read as if they were such a file: a caller's, or a buffer it hands over.
class MapFile {
public:
    MapFile() = default;
    MapFile(const MapFile&) = delete;
    MapFile& operator=(const MapFile&) = delete;
    MapFile(MapFile&& other) noexcept;
    MapFile& operator=(MapFile&& other) noexcept;
    ~MapFile() { Close(); }

    // Opens the file at `path`; the run stops with the line that says why it cannot be read.
    Outcome Open(const std::string& path);
    // Reads `bytes` from here on, as a file of their size; they must outlive every read.
    void OpenMemory(std::string_view bytes);
    // The same for the first `size` bytes of a buffer that the file keeps from now on.
    void OpenBuffer(LargeArray<char> buffer, std::size_t size);
    // The kept buffer, whole, for a reader that takes the document where it lies; empty when the
    // bytes are not in a buffer of the file's own.
    LargeArray<char> TakeBuffer();
    // Reads up to n bytes of a file in memory where they lie.
    std::string_view ReadInPlace(std::size_t n)
    {
        const std::string_view piece = memory.substr(0, n);
        memory.remove_prefix(piece.size());
        return piece;
    }
    bool InMemory() const { return inMemory; }
    // The file's size when it was opened.
    std::uint64_t Size() const { return size; }
    // Reads up to n bytes into `out` and tells how many in `got`: fewer only where the file ends.
    // A file that cannot be read stops the run with the system's reason.
    Outcome Read(char* out, std::size_t n, std::size_t& got);
    void Close();

private:
    int handle = -1;
    std::uint64_t size = 0;
    std::string_view memory;
    LargeArray<char> buffer;
    bool inMemory = false;
};

// Stops the run on a file that could be opened but not read, with the system's reason.
Outcome CannotRead(int error);
