// The pieces that the JSON texts are written with: strings, numbers, keys and arrays.

#include "stats/json_writer.h"

#include "map/large_array.h"
#include "map/map_text.h"

namespace {

// Whether a byte of a UTF-8 text cannot stand in a JSON string as it is: quotes, backslashes and
// control characters; the other characters that no output carries as they are (DEL, C1 and
// bidirectional controls) are written as escapes too, so that no terminal that shows the output
// obeys them.
bool NeedsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == '"' || byte == '\\' || byte == 0x7F || byte == 0xC2 || byte == 0xE2;
}

char* PutEscape(char* at, char32_t code)
{
    constexpr char Hex[] = "0123456789abcdef";
    const char escape[] = {
        '\\', 'u', Hex[(code >> 12) & 0xF], Hex[(code >> 8) & 0xF], Hex[(code >> 4) & 0xF], Hex[code & 0xF]};
    std::memcpy(at, escape, sizeof escape);
    return at + sizeof escape;
}

} // namespace

namespace json {

char* WritingRoom(std::size_t bound)
{
    // The room a thread's writers share: it grows to the largest bound and is kept.
    thread_local LargeArray<char> room;
    thread_local std::size_t size = 0;
    if (size < bound) {
        room = MakeLargeArrayForOverwrite<char>(bound);
        size = bound;
    }
    return room.get();
}

// The most bytes that the text takes as a JSON string, quotes included.
std::size_t StringBound(std::string_view text)
{
    return 6 * text.size() + 2;
}

// Writes the text as a JSON string, quotes included, at `at`, and answers where it ends.
char* PutString(char* at, std::string_view text)
{
    *at++ = '"';
    for (std::size_t next = 0; next < text.size(); ++next) {
        const auto byte = static_cast<unsigned char>(text[next]);
        if (!NeedsEscape(byte)) {
            *at++ = text[next];
            continue;
        }
        if (byte == 0xC2 || byte == 0xE2) {
            // The lead byte of the C1 controls and of the bidirectional ones, and of many
            // characters that stand as they are.
            if (const UnsafeCharacter unsafe = UnsafeAt(text, next); unsafe.length > 0) {
                next += unsafe.length - 1;
                at = PutEscape(at, unsafe.code);
            } else {
                *at++ = text[next];
            }
            continue;
        }
        switch (byte) {
        case '"':
        case '\\':
            *at++ = '\\';
            *at++ = static_cast<char>(byte);
            break;
        case '\n':
            *at++ = '\\';
            *at++ = 'n';
            break;
        case '\r':
            *at++ = '\\';
            *at++ = 'r';
            break;
        case '\t':
            *at++ = '\\';
            *at++ = 't';
            break;
        default:
            at = PutEscape(at, byte);
        }
    }
    *at++ = '"';
    return at;
}

void AppendOptionalString(std::string& out, const std::optional<std::string>& text)
{
    if (text) {
        AppendJsonString(out, *text);
    } else {
        out.append("null");
    }
}

void AppendTextArray(std::string& out, const std::vector<std::string_view>& texts)
{
    AppendArray(out, texts, [](std::string& into, std::string_view text) { AppendJsonString(into, text); });
}

void AppendKey(std::string& out, std::string_view key)
{
    if (!out.empty() && out.back() != '{') {
        out.push_back(',');
    }
    AppendJsonString(out, key);
    out.push_back(':');
}

} // namespace json

void AppendJsonString(std::string& out, std::string_view text)
{
    json::AppendWritten(out, json::StringBound(text), [text](char* at) { return json::PutString(at, text); });
}
