#pragma once
// A stream buffer that keeps what a run writes, for the page to read where it lies.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <streambuf>
#include <string>

// Text written by the run, kept in one string; its position is the count of bytes written.
class TextSink : public std::streambuf {
public:
    std::string text;

    // The line ends of the text before byte `position`.
    std::uint64_t LineEndsBefore(std::streamoff position) const
    {
        const auto end =
            text.begin() +
            static_cast<std::ptrdiff_t>(std::clamp<std::streamoff>(position, 0, std::streamoff(text.size())));
        return static_cast<std::uint64_t>(std::count(text.begin(), end, '\n'));
    }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text.push_back(traits_type::to_char_type(c));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override
    {
        if (offset == 0 && from == std::ios_base::cur && (which & std::ios_base::out) != 0) {
            return pos_type(off_type(text.size()));
        }
        return pos_type(off_type(-1));
    }
};
