// The lines of --check: one a place where a level fails, and a map's counts.

#include "app/check_form.h"

#include <array>

#include "map/map_text.h"
#include "stats/error_code.h"
#include "stats/sections.h"

namespace {

// A tile as a line names it: "(column,row)".
std::string Tile(std::int64_t column, std::int64_t row)
{
    std::string tile = "(";
    tile.append(std::to_string(column)).append(",").append(std::to_string(row)).append(")");
    return tile;
}

// The tile that a line is about, which begins its text: "(column,row): ".
std::string PlaceOfLine(std::uint32_t column, std::uint32_t row)
{
    return Tile(column, row) + ": ";
}

// The entry that a finding names, as the listing holds it.
const Entry* EntryOf(const Listing& listing, const EntryPlace& place)
{
    for (std::size_t section = 0; section < SectionCount; ++section) {
        const Entries& entries = listing.sections[section];
        if (listingSections[section].name == place.section && place.number >= 1 &&
            static_cast<std::size_t>(place.number) <= entries.size()) {
            return &entries[static_cast<std::size_t>(place.number) - 1];
        }
    }
    return nullptr;
}

// Writes the lines of one map, each made safe as it is ended.
class CheckLines {
public:
    CheckLines(std::string& out, const MapData& data) : out(out), map(ConsoleText(data.map)) {}

    void Line(Severity severity, const std::string& text, std::string_view code)
    {
        ++counts[static_cast<std::size_t>(severity)];
        out.append(map).append(": ").append(SeverityName(severity)).append(": ");
        out.append(ConsoleText(text)).append(" [").append(code).append("]\n");
    }

    void Finding(const ::Finding& finding, const MapData& data)
    {
        const Severity severity = SeverityOf(finding.kind);
        const std::string_view code = FindingCode(finding.kind);
        std::size_t named = 0;
        switch (finding.kind) {
        case FindingKind::WarpLetters:
        case FindingKind::NoItems:
            Line(severity, finding.text, code);
            return;
        case FindingKind::SwitchTile:
            for (const StraySwitch& stray : finding.switches) {
                Line(severity,
                     PlaceOfLine(stray.column, stray.row) + "The switch names the tile " +
                         Tile(stray.targetColumn, stray.targetRow) +
                         " in Speed X and Speed Y, so pressing it changes that tile; CalcCowID sets them to "
                         "the switch's own tile.",
                     code);
            }
            named = finding.switches.size();
            break;
        case FindingKind::OffPlane:
        case FindingKind::OnArrow:
            for (const EntryPlace& place : finding.entries) {
                const Entry* entry = EntryOf(*data.listing, place);
                if (entry == nullptr) {
                    continue;
                }
                const std::string what = "The " + std::string(entry->item) + " (" +
                                         std::string(place.section) + " #" + std::to_string(place.number) +
                                         ")";
                const std::string plane = data.mainPlane ? std::to_string(data.mainPlane->width) + " by " +
                                                               std::to_string(data.mainPlane->height)
                                                         : std::string("0 by 0");
                Line(severity,
                     PlaceOfLine(entry->column, entry->row) + what +
                         (finding.kind == FindingKind::OffPlane
                              ? " lies outside the main plane of " + plane +
                                    " tiles, so the game leaves it out."
                              : std::string(
                                    " lies on an arrow tile, where a Grunt is carried along and can never "
                                    "pick it up.")),
                     code);
            }
            named = finding.entries.size();
            break;
        case FindingKind::UnknownLogic:
            for (const LogicPlace& object : finding.objects) {
                Line(severity,
                     PlaceOfLine(object.column, object.row) + "The object's logic \"" + object.logic +
                         "\" is not one the game knows, so the game leaves it out of the level.",
                     code);
            }
            named = finding.objects.size();
            break;
        default:
            for (const MachineryPlace& place : finding.places) {
                Line(severity, PlaceOfLine(place.column, place.row) + place.text, code);
            }
            named = finding.places.size();
            break;
        }
        if (finding.count > named) {
            const std::size_t more = finding.count - named;
            counts[static_cast<std::size_t>(severity)] += more;
            out.append(map).append(": ").append(SeverityName(severity)).append(": ");
            out.append("and ")
                .append(std::to_string(more))
                .append(more == 1 ? " more place" : " more places");
            out.append(" like these [").append(code).append("]\n");
        }
    }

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
    if (!data.listing) {
        lines.Line(Severity::Error, data.error.value_or(""), ErrorCode(data.reason));
    } else {
        for (const Finding& finding : data.findings) {
            lines.Finding(finding, data);
        }
    }
    lines.Counts();
}

bool HasErrors(const MapData& data)
{
    return !data.listing || PlacesOf(data.findings, Severity::Error) > 0;
}
