#include <charconv>
#include <cstdint>

#include "stats/map_data.h"
#include "stats/sections.h"

namespace {

// Whether a byte of a UTF-8 text cannot stand in a JSON string as it is: quotes, backslashes and
// control characters; DEL and C1 controls are written as escapes too, so that no terminal that
// shows the output obeys them.
bool NeedsEscape(unsigned char byte)
{
    return byte < 0x20 || byte == '"' || byte == '\\' || byte == 0x7F || byte == 0xC2;
}

void AppendEscape(std::string& out, unsigned code)
{
    constexpr char Hex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', '0', '0', Hex[code >> 4], Hex[code & 0xF]};
    out.append(escape, sizeof escape);
}

// The text as a JSON string, quotes included.
void AppendString(std::string& out, std::string_view text)
{
    out.push_back('"');
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (!NeedsEscape(byte)) {
            continue;
        }
        if (byte == 0xC2) {
            // The lead byte of U+0080 to U+00BF; only the C1 controls among them are escaped.
            const unsigned next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
            if (next < 0x80 || next >= 0xA0) {
                continue;
            }
            out.append(text.substr(plain, at - plain));
            AppendEscape(out, next);
            ++at;
            plain = at + 1;
            continue;
        }
        out.append(text.substr(plain, at - plain));
        plain = at + 1;
        switch (byte) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        default:
            AppendEscape(out, byte);
        }
    }
    out.append(text.substr(plain));
    out.push_back('"');
}

void AppendOptionalString(std::string& out, const std::optional<std::string>& text)
{
    if (text) {
        AppendString(out, *text);
    } else {
        out.append("null");
    }
}

template <typename Integer> void AppendNumber(std::string& out, Integer value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

template <typename Integer> void AppendOptionalNumber(std::string& out, const std::optional<Integer>& value)
{
    if (value) {
        AppendNumber(out, *value);
    } else {
        out.append("null");
    }
}

void AppendMainPlane(std::string& out, const std::optional<MainPlaneData>& plane)
{
    if (!plane) {
        out.append("null");
        return;
    }
    out.append("{\"name\":");
    AppendString(out, plane->name);
    out.append(",\"width\":");
    AppendNumber(out, plane->width);
    out.append(",\"height\":");
    AppendNumber(out, plane->height);
    out.append(",\"objects\":");
    AppendNumber(out, plane->objects);
    out.push_back('}');
}

void AppendEntry(std::string& out, const Entry& entry)
{
    out.append("{\"number\":");
    AppendNumber(out, entry.number);
    out.append(",\"item\":");
    AppendString(out, entry.item);
    out.append(",\"note\":");
    AppendString(out, NoteText(entry.note));
    out.append(",\"column\":");
    AppendNumber(out, entry.column);
    out.append(",\"row\":");
    AppendNumber(out, entry.row);
    out.push_back('}');
}

void AppendSections(std::string& out, const std::optional<Listing>& listing)
{
    out.push_back('[');
    if (listing) {
        for (std::size_t section = 0; section < SectionCount; ++section) {
            const std::vector<Entry>& entries = listing->sections[section];
            out.append(section == 0 ? "{\"section\":" : ",{\"section\":");
            AppendString(out, listingSections[section].name);
            out.append(",\"total\":");
            AppendNumber(out, entries.size());
            out.append(",\"entries\":[");
            for (std::size_t at = 0; at < entries.size(); ++at) {
                if (at != 0) {
                    out.push_back(',');
                }
                AppendEntry(out, entries[at]);
            }
            out.append("]}");
        }
    }
    out.push_back(']');
}

} // namespace

void AppendJsonLine(std::string& out, const MapData& data)
{
    out.append("{\"schema\":1,\"map\":");
    AppendString(out, data.map);
    out.append(",\"name\":");
    AppendOptionalString(out, data.name);
    out.append(",\"compressed\":");
    out.append(!data.compressed ? "null" : *data.compressed ? "true" : "false");
    out.append(",\"author\":");
    AppendOptionalString(out, data.author);
    out.append(",\"planes\":");
    AppendOptionalNumber(out, data.planes);
    out.append(",\"mainPlane\":");
    AppendMainPlane(out, data.mainPlane);
    out.append(",\"sections\":");
    AppendSections(out, data.listing);
    out.append(",\"error\":");
    AppendOptionalString(out, data.error);
    out.append("}\n");
}
