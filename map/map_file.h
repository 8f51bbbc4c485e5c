#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A map file opened for reading; only regular files are opened, and opening never blocks.
class MapFile {
public:
    MapFile() = default;
    MapFile(const MapFile&) = delete;
    MapFile& operator=(const MapFile&) = delete;
    MapFile(MapFile&& other) noexcept;
    MapFile& operator=(MapFile&& other) noexcept;
    ~MapFile() { Close(); }

    // Opens the file at `path`. Answers an empty text, or the console line that says why the
    // file cannot be read.
    std::string Open(const std::string& path);
    // The file's size when it was opened.
    std::uint64_t Size() const { return size; }
    // Reads up to n bytes; fewer only where the file ends or cannot be read further.
    std::size_t Read(char* out, std::size_t n);
    void Close();

private:
    int handle = -1;
    std::uint64_t size = 0;
};
