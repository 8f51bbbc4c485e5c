#pragma once

#include <cstddef>
#include <string>

// The output is written in blocks of about this size.
constexpr std::size_t OutputBlock = std::size_t{1} << 16;

// The standard output of the data forms, written in blocks; the first write that fails ends the
// writing. A reader that went away (a closed pipe) ends it without a word; any other failure is
// told on the standard error.
class OutputBuffer {
public:
    // Room for a block and the batch of entries that fills it, so that writing a line needs no more.
    OutputBuffer() { text.reserve(3 * OutputBlock); }
    std::string& Text() { return text; }
    // Writes what is held once it fills a block.
    void WriteFullBlock()
    {
        if (text.size() >= OutputBlock) {
            Write();
        }
    }
    // Writes what is held, however little.
    void WriteHeld() { Write(); }
    // Writes what is held and flushes the stream; false once any write has failed.
    bool Finish();
    bool Written() const { return written; }

private:
    void Write();
    std::string text;
    bool written = true;
};
