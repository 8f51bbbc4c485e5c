// One map as a CSV line.

#include <optional>
#include <string>

#include "map/map_text.h"
#include "stats/error_code.h"
#include "stats/map_data.h"
#include "stats/sections.h"

namespace {

// Whether a spreadsheet would take a field that starts with this text for a formula.
bool LooksLikeFormula(std::string_view text)
{
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

// The text as one field: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break; after a ' when it would be taken for a formula. Other control characters, which a
// field may not hold, are shown as '?', and so is every other character that no output carries
// as it is, so that the lines are safe to show on a terminal.
void AppendField(std::string& out, std::string_view text)
{
    const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
    if (quoted) {
        out.push_back('"');
    }
    if (LooksLikeFormula(text)) {
        out.push_back('\'');
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const UnsafeCharacter unsafe = UnsafeAt(text, at);
        if (unsafe.length > 0 && byte != '\r' && byte != '\n') {
            out.push_back('?');
            at += unsafe.length - 1;
        } else {
            if (byte == '"') {
                out.push_back('"');
            }
            out.push_back(text[at]);
        }
    }
    if (quoted) {
        out.push_back('"');
    }
}

} // namespace

void AppendCsvHeader(std::string& out)
{
    out.append("\xEF\xBB\xBFmap,author");
    for (const Section& section : listingSections) {
        out.push_back(',');
        AppendField(out, section.name);
    }
    out.append(",error,title,date,tileSet,errorCode,findings,errors,warnings\r\n");
}

void AppendCsvLine(std::string& out, const MapData& data)
{
    AppendField(out, data.map);
    out.push_back(',');
    AppendField(out, data.author.value_or(""));
    for (std::size_t section = 0; section < SectionCount; ++section) {
        out.push_back(',');
        if (data.listing) {
            out.append(std::to_string(data.listing->sections[section].size()));
        }
    }
    out.push_back(',');
    AppendField(out, data.error.value_or(""));
    for (const std::optional<std::string>* text : {&data.title, &data.date, &data.tileSet}) {
        out.push_back(',');
        AppendField(out, text->value_or(""));
    }
    out.push_back(',');
    out.append(ErrorCode(data.reason));
    out.push_back(',');
    out.append(std::to_string(data.listing ? data.findings.size() : 0));
    for (const Severity severity : {Severity::Error, Severity::Warning}) {
        out.push_back(',');
        out.append(std::to_string(data.listing ? PlacesOf(data.findings, severity) : 0));
    }
    out.append("\r\n");
}
