#pragma once

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The text, UTF-8, as a JSON string with its quotes, as every JSON text of the program writes it.
void AppendJsonString(std::string& out, std::string_view text);

// The pieces that the program's JSON texts are written with: strings, numbers, keys and arrays.
namespace json {

// The most bytes that the text takes as a JSON string, quotes included.
std::size_t StringBound(std::string_view text);

// Writes the text as a JSON string, quotes included, at `at`, and answers where it ends.
char* PutString(char* at, std::string_view text);

// The bytes that Put writes of a literal text: all but its closing NUL.
template <std::size_t Size> constexpr std::size_t Width(const char (&)[Size])
{
    return Size - 1;
}

template <std::size_t Size> char* Put(char* at, const char (&text)[Size])
{
    std::memcpy(at, text, Size - 1);
    return at + Size - 1;
}

// A literal part that says yes or no: its text for each.
struct YesOrNo {
    std::string_view yes;
    std::string_view no;
    constexpr std::size_t Width() const { return std::max(yes.size(), no.size()); }
};

// Writes the text of `part` for `answer` at `at`, and answers where it ends.
inline char* Put(char* at, const YesOrNo& part, bool answer)
{
    const std::string_view text = answer ? part.yes : part.no;
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The widest decimal text of a value of this integer type, its sign included.
template <typename Integer>
constexpr std::size_t NumberWidth = std::size_t(std::numeric_limits<Integer>::digits10) + 1 +
                                    (std::is_signed_v<Integer> ? 1 : 0);

template <typename Integer> char* PutNumber(char* at, Integer value)
{
    return std::to_chars(at, at + NumberWidth<Integer>, value).ptr;
}

// From this bound on, AppendWritten writes into WritingRoom first.
constexpr std::size_t LargeBound = 256;
// Room for `bound` bytes that this thread's writers write into before the bytes are copied;
// its bytes are not cleared.
char* WritingRoom(std::size_t bound);

// Makes room for `bound` more bytes at the end of `out`, has `put` write them from where it
// ends, and keeps what was written. Every bound is worked out before writing from the widest
// value of each field; a writer that still went past it ends the program at once, so that a
// fuzzer finds it.
template <typename Writer> void AppendWritten(std::string& out, std::size_t bound, Writer put)
{
    // Room made in `out` is cleared first; most of a large bound is never written, so it is
    // written elsewhere and only what was written is copied.
    if (bound >= LargeBound) {
        char* const room = WritingRoom(bound);
        const auto written = static_cast<std::size_t>(put(room) - room);
        if (written > bound) {
            std::abort();
        }
        out.append(room, written);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + bound);
    char* const begin = out.data();
    const auto written = static_cast<std::size_t>(put(begin + start) - begin);
    if (written > start + bound) {
        std::abort();
    }
    out.resize(written);
}

void AppendOptionalString(std::string& out, const std::optional<std::string>& text);

template <typename Integer> void AppendNumber(std::string& out, Integer value)
{
    AppendWritten(out, NumberWidth<Integer>, [value](char* at) { return PutNumber(at, value); });
}

template <typename Integer> void AppendOptionalNumber(std::string& out, const std::optional<Integer>& value)
{
    if (value) {
        AppendNumber(out, *value);
    } else {
        out.append("null");
    }
}

// A JSON array of `items`, each written by `append`.
template <typename Item, typename Append>
void AppendArray(std::string& out, const std::vector<Item>& items, Append append)
{
    out.push_back('[');
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (at > 0) {
            out.push_back(',');
        }
        append(out, items[at]);
    }
    out.push_back(']');
}

void AppendTextArray(std::string& out, const std::vector<std::string_view>& texts);

// An object's key and its colon; a key that does not open its object is set off from the value
// before it by a comma.
void AppendKey(std::string& out, std::string_view key);

} // namespace json
