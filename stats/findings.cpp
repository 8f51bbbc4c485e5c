// What the checks find in a level, each finding with its code and sentence.

#include "stats/findings.h"

#include <array>
#include <iterator>

#include "map/map_text.h"
#include "stats/item_catalogue.h"
#include "stats/sections.h"

namespace {

// The letters in the order of the WARP Letters table.
constexpr std::array<std::string_view, 4> Letters = {"W", "A", "R", "P"};
static_assert(std::size(warpLetterItems) == Letters.size());

// The words as a sentence lists them: "W", "W and A", "W, A and R".
std::string Listed(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t at = 0; at < words.size(); ++at) {
        if (at > 0) {
            text += at + 1 == words.size() ? " and " : ", ";
        }
        text += words[at];
    }
    return text;
}

// The count with its noun, singular for one: "1 entry", "3 entries".
std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A level holds each letter of its area at most once; the same letter twice is a slip.
void FindWarpLetters(const Entries& letters, std::vector<Finding>& findings)
{
    std::array<std::size_t, Letters.size()> counts{};
    for (const Entry& entry : letters) {
        for (std::size_t letter = 0; letter < Letters.size(); ++letter) {
            counts[letter] += entry.item == warpLetterItems[letter].displayName ? 1 : 0;
        }
    }
    Finding finding;
    finding.kind = FindingKind::WarpLetters;
    std::vector<std::string> repeated;
    for (std::size_t letter = 0; letter < Letters.size(); ++letter) {
        if (counts[letter] > 1) {
            finding.repeated.push_back(Letters[letter]);
            repeated.push_back(std::string(Letters[letter]) + (repeated.empty() ? " is placed " : " ") +
                               std::to_string(counts[letter]) + " times");
        }
    }
    if (repeated.empty()) {
        return;
    }
    finding.text = "WARP letters: " + Listed(repeated) + " on this map.";
    findings.push_back(std::move(finding));
}

void FindOffPlane(const Listing& listing, std::int32_t width, std::int32_t height,
                  std::vector<Finding>& findings)
{
    // With no tiles across or down, no tile is on the plane.
    const bool noTiles = width <= 0 || height <= 0;
    Finding finding;
    finding.kind = FindingKind::OffPlane;
    for (std::size_t section = 0; section < SectionCount; ++section) {
        for (const Entry& entry : listing.sections[section]) {
            if (noTiles || entry.column >= static_cast<std::uint32_t>(width) ||
                entry.row >= static_cast<std::uint32_t>(height)) {
                if (finding.entries.size() < OffPlaneNamed) {
                    finding.entries.push_back({listingSections[section].name, entry.number});
                }
                ++finding.count;
            }
        }
    }
    if (finding.count == 0) {
        return;
    }
    finding.text = Counted(finding.count, "entry lies", "entries lie") + " outside the main plane of " +
                   std::to_string(width) + " by " + std::to_string(height) + " tiles.";
    findings.push_back(std::move(finding));
}

void FindNoItems(const Listing& listing, std::int32_t objects, std::vector<Finding>& findings)
{
    if (objects <= 0) {
        return;
    }
    for (const Entries& entries : listing.sections) {
        if (!entries.empty()) {
            return;
        }
    }
    Finding finding;
    finding.kind = FindingKind::NoItems;
    finding.text = "No Gruntz item, coin, letter or secret on this map: is it a Gruntz level?";
    findings.push_back(std::move(finding));
}

void FindOnArrow(const LevelFacts& level, std::vector<Finding>& findings)
{
    if (level.onArrow.count == 0) {
        return;
    }
    Finding finding;
    finding.kind = FindingKind::OnArrow;
    finding.entries = level.onArrow.named;
    finding.count = level.onArrow.count;
    finding.text =
        level.onArrow.count == 1
            ? "1 entry lies on an arrow tile, where a Grunt is carried along and can never pick it up."
            : std::to_string(level.onArrow.count) +
                  " entries lie on arrow tiles, where a Grunt is carried along and can never pick "
                  "them up.";
    findings.push_back(std::move(finding));
}

void FindUnknownLogic(const LevelFacts& level, std::vector<Finding>& findings)
{
    if (level.unknownLogics.count == 0) {
        return;
    }
    Finding finding;
    finding.kind = FindingKind::UnknownLogic;
    finding.count = level.unknownLogics.count;
    for (const UnknownLogicObject& object : level.unknownLogics.named) {
        finding.objects.push_back({TextAsUtf8(object.logic), object.column, object.row});
    }
    finding.text = level.unknownLogics.count == 1
                       ? "1 object has a logic that the game does not know, so the game leaves it out of the "
                         "level."
                       : std::to_string(level.unknownLogics.count) +
                             " objects have logics that the game does not know, so the game leaves them out "
                             "of the level.";
    findings.push_back(std::move(finding));
}

void FindSwitchTile(const LevelFacts& level, std::vector<Finding>& findings)
{
    if (level.straySwitches.count == 0) {
        return;
    }
    Finding finding;
    finding.kind = FindingKind::SwitchTile;
    finding.switches = level.straySwitches.named;
    finding.count = level.straySwitches.count;
    finding.text = level.straySwitches.count == 1
                       ? "1 switch names a tile other than its own in Speed X and Speed Y, so pressing it "
                         "changes that tile; CalcCowID sets them to the switch's own tile."
                       : std::to_string(level.straySwitches.count) +
                             " switches name tiles other than their own in Speed X and Speed Y, so pressing "
                             "them changes those tiles; CalcCowID sets them to each switch's own tile.";
    findings.push_back(std::move(finding));
}

} // namespace

std::size_t PlaceCount(const Finding& finding)
{
    switch (finding.kind) {
    case FindingKind::WarpLetters:
    case FindingKind::NoItems:
        return 1;
    default:
        return finding.count;
    }
}

std::size_t PlacesOf(const std::vector<Finding>& findings, Severity severity)
{
    std::size_t places = 0;
    for (const Finding& finding : findings) {
        places += SeverityOf(finding.kind) == severity ? PlaceCount(finding) : 0;
    }
    return places;
}

std::vector<Finding> FindFindings(const Listing& listing, std::int32_t width, std::int32_t height,
                                  std::int32_t objects)
{
    std::vector<Finding> findings;
    const LevelFacts& level = listing.level;
    for (FindingKind kind = FindingKind::SwitchOnUnknownTile; kind <= FindingKind::SecretTriggerWithoutTile;
         kind = static_cast<FindingKind>(static_cast<int>(kind) + 1)) {
        AddMachineryFinding(kind, level.machinery, findings);
    }
    FindSwitchTile(level, findings);
    FindOffPlane(listing, width, height, findings);
    FindUnknownLogic(level, findings);
    FindOnArrow(level, findings);
    for (std::size_t section = 0; section < SectionCount; ++section) {
        if (listingSections[section].items.rows == warpLetterItems) {
            FindWarpLetters(listing.sections[section], findings);
        }
    }
    for (FindingKind kind = FindingKind::TriggerNamesNoSwitch; kind <= FindingKind::SwitchIdNotOwnTile;
         kind = static_cast<FindingKind>(static_cast<int>(kind) + 1)) {
        AddMachineryFinding(kind, level.machinery, findings);
    }
    FindNoItems(listing, objects, findings);
    return findings;
}
