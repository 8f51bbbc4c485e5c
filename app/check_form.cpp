// The lines of --check: one a place where a level fails, and a map's counts.

#include "app/check_form.h"

#include <array>

#include "map/map_text.h"
#include "stats/error_code.h"

namespace {

// The tile that a line is about, which begins its text: "(column,row): ".
std::string PlaceOfLine(std::uint32_t column, std::uint32_t row)
{
    return Where(column, row) + ": ";
}

// Writes the lines of one map, each made safe as it is ended.
class CheckLines {
public:
    CheckLines(std::string& out, const MapData& data) : out(out), map(ConsoleText(data.map)) {}

    void Line(Severity severity, const std::string& text, std::string_view code)
    {
        // The severity's number is the index here and into the words in Counts, so the enumerators
        // must keep the order error, warning, note, from 0 to 2.
        ++counts[static_cast<std::size_t>(severity)];
        out.append(map).append(": ").append(SeverityName(severity)).append(": ");
        out.append(ConsoleText(text)).append(" [").append(code).append("]\n");
    }

    // The type needs its leading `::`, as inside the class the method's name hides it. A finding
    // about the whole map counts once; any other counts once for each of its places.
    void Finding(const ::Finding& finding)
    {
        const Severity severity = SeverityOf(finding.kind);
        const std::string_view code = FindingCode(finding.kind);
        if (AboutWholeMap(finding.kind)) {
            Line(severity, finding.text, code);
            return;
        }
        for (const FindingPlace& place : finding.places) {
            Line(severity, PlaceOfLine(place.column, place.row) + PlaceText(finding.kind, place), code);
        }
        // `count` can exceed the places kept: with 12 counted and 10 kept, the line says "and 2
        // more places". The test also keeps the unsigned subtraction from wrapping.
        if (finding.count > finding.places.size()) {
            const std::size_t more = finding.count - finding.places.size();
            // Added by hand, as this line does not go through Line, which would count it as one.
            counts[static_cast<std::size_t>(severity)] += more;
            out.append(map).append(": ").append(SeverityName(severity)).append(": ");
            out.append("and ")
                .append(std::to_string(more))
                .append(more == 1 ? " more place" : " more places");
            out.append(" like these [").append(code).append("]\n");
        }
    }

    // Comes last, once every line is counted. Counts of 2, 0 and 1 give "2 errors, 0 warnings, 1
    // note": only 1 takes the singular.
    void Counts()
    {
        static constexpr std::array<const char*, 3> One = {" error", " warning", " note"};
        static constexpr std::array<const char*, 3> Many = {" errors", " warnings", " notes"};
        out.append(map).append(": ");
        for (std::size_t severity = 0; severity < counts.size(); ++severity) {
            out.append(severity == 0 ? "" : ", ").append(std::to_string(counts[severity]));
            out.append(counts[severity] == 1 ? One[severity] : Many[severity]);
        }
        out.push_back('\n');
    }

private:
    std::string& out;
    const std::string map;
    std::array<std::size_t, 3> counts{};
};

} // namespace

void AppendCheckLines(std::string& out, const MapData& data)
{
    CheckLines lines(out, data);
    // Without a listing the findings are not looked at, and the stop line makes the count one
    // error.
    if (!data.listing) {
        lines.Line(Severity::Error, data.error.value_or(""), ErrorCode(data.reason));
    } else {
        for (const Finding& finding : data.findings) {
            lines.Finding(finding);
        }
    }
    lines.Counts();
}

bool HasErrors(const MapData& data)
{
    return !data.listing || PlacesOf(data.findings, Severity::Error) > 0;
}
