#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "map/outcome.h"

// The source of a map's bytes: a regular file opened for reading (never blocking), or a caller's
// bytes in memory read as if they were such a file.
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
    // The file's size when it was opened.
    std::uint64_t Size() const { return size; }
    // Reads up to n bytes; fewer only where the file ends or cannot be read further.
    std::size_t Read(char* out, std::size_t n);
    void Close();

private:
    int handle = -1;
    std::uint64_t size = 0;
    std::string_view memory;
    bool inMemory = false;
};
