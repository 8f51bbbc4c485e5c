// What the checks find in a level, each finding with its code and sentence.

#include "stats/findings.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "stats/item_catalogue.h"
#include "stats/sections.h"

namespace {

// The letters in the order of the WARP Letters table.
constexpr std::array<std::string_view, 4> Letters = {"W", "A", "R", "P"};
static_assert(std::size(warpLetterItems) == Letters.size());

// The sentence of its row for `count` places, on a plane `width` by `height` tiles.
std::string Sentence(const FindingRow& row, std::size_t count, std::int32_t width, std::int32_t height)
{
    std::string text(count == 1 || row.many.empty() ? row.one : row.many);
    const auto fill = [&text](std::string_view mark, const std::string& value) {
        const std::size_t at = text.find(mark);
        if (at != std::string::npos) {
            text.replace(at, mark.size(), value);
        }
    };
    fill("{n}", std::to_string(count));
    fill("{w}", std::to_string(width));
    fill("{h}", std::to_string(height));
    return text;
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

FirstNamed<FindingPlace> OffPlane(const Listing& listing, std::int32_t width, std::int32_t height)
{
    // With no tiles across or down, no tile is on the plane.
    const bool noTiles = width <= 0 || height <= 0;
    FirstNamed<FindingPlace> places;
    const std::string plane = std::to_string(width) + " by " + std::to_string(height);
    for (std::size_t section = 0; section < SectionCount; ++section) {
        for (const Entry& entry : listing.sections[section]) {
            if (noTiles || entry.column >= static_cast<std::uint32_t>(width) ||
                entry.row >= static_cast<std::uint32_t>(height)) {
                places.Add([&] {
                    FindingPlace place = EntryPlaceOf(entry, section);
                    place.text +=
                        " lies outside the main plane of " + plane + " tiles, so the game leaves it out.";
                    return place;
                });
            }
        }
    }
    return places;
}

bool HasItems(const Listing& listing)
{
    for (const Entries& entries : listing.sections) {
        if (!entries.empty()) {
            return true;
        }
    }
    return false;
}

// Whether the map is set up as a level to play: it lists an item, and has a start point or an
// exit. A map with neither (a Claw map, a piece of a level) is not told that it lacks them.
bool SetUpToPlay(const Listing& listing)
{
    const PlayObjects& play = listing.level.play;
    return HasItems(listing) && (!play.starts.empty() || !play.exits.empty());
}

// Why the level can never be won, if it cannot.
std::string NoExitText(const PlayObjects& play)
{
    if (play.exits.empty() && !play.warpstone) {
        return "The level can never be won: it has no ExitTrigger, and no Warpstone lies on it, under a "
               "cover or rock, or is called by a megaphone.";
    }
    if (play.exits.empty()) {
        return "The level can never be won: it has no ExitTrigger for a Grunt to carry the Warpstone to.";
    }
    if (!play.warpstone) {
        return "The level can never be won: no Warpstone lies on it, under a cover or rock, or is called by "
               "a megaphone.";
    }
    return {};
}

// The findings about the whole map: its letters, its start, its exit and its area, and, for a map
// that lists no item, the note that it may be no Gruntz level.
void FindWholeMap(FindingKind kind, const Listing& listing, std::int32_t objects,
                  std::vector<Finding>& findings)
{
    const LevelFacts& level = listing.level;
    Finding finding;
    finding.kind = kind;
    switch (kind) {
    case FindingKind::WarpLetters:
        for (std::size_t section = 0; section < SectionCount; ++section) {
            if (listingSections[section].items.rows == warpLetterItems) {
                FindWarpLetters(listing.sections[section], findings);
            }
        }
        return;
    case FindingKind::NoPlayerStart:
        if (!SetUpToPlay(listing) || std::any_of(level.play.starts.begin(), level.play.starts.end(),
                                                 [](const StartPoint& start) { return start.player == 0; })) {
            return;
        }
        finding.text = RowOf(kind).one;
        break;
    case FindingKind::NoExit:
        if (!SetUpToPlay(listing)) {
            return;
        }
        finding.text = NoExitText(level.play);
        break;
    case FindingKind::TitleAreaMismatch:
        if (!level.areas) {
            return;
        }
        finding.titleArea = level.areas->title;
        finding.tileSetArea = level.areas->tileSet;
        finding.text = "The level's title makes it a level of area " + std::to_string(level.areas->title) +
                       ", whose art and sounds the game draws it with, but its tile set is area " +
                       std::to_string(level.areas->tileSet) + "'s.";
        break;
    case FindingKind::NoItems:
        if (objects <= 0 || HasItems(listing)) {
            return;
        }
        finding.text = RowOf(kind).one;
        break;
    default:
        return;
    }
    if (!finding.text.empty()) {
        findings.push_back(std::move(finding));
    }
}

} // namespace

FindingPlace EntryPlaceOf(const Entry& entry, std::size_t section)
{
    FindingPlace place = PlaceAt(entry.column, entry.row);
    place.section = listingSections[section].name;
    place.number = entry.number;
    place.text = "The " + std::string(entry.item) + " (" + std::string(place.section) + " #" +
                 std::to_string(entry.number) + ")";
    return place;
}

std::string PlaceText(FindingKind kind, const FindingPlace& place)
{
    if (kind == FindingKind::SwitchTile && place.target) {
        return "The switch names the tile " + Where((*place.target)[0], (*place.target)[1]) +
               " in Speed X and Speed Y, so pressing it changes that tile; CalcCowID sets them to the "
               "switch's own tile.";
    }
    if (kind == FindingKind::UnknownLogic) {
        return "The object's logic \"" + place.logic +
               "\" is not one the game knows, so the game leaves it out of the level.";
    }
    return place.text;
}

std::size_t PlaceCount(const Finding& finding)
{
    return AboutWholeMap(finding.kind) ? 1 : finding.count;
}

std::size_t PlacesOf(const std::vector<Finding>& findings, Severity severity)
{
    std::size_t places = 0;
    for (const Finding& finding : findings) {
        places += SeverityOf(finding.kind) == severity ? PlaceCount(finding) : 0;
    }
    return places;
}

std::vector<Finding> FindFindings(Listing& listing, std::int32_t width, std::int32_t height,
                                  std::int32_t objects)
{
    std::vector<Finding> findings;
    FirstNamed<FindingPlace> offPlane = OffPlane(listing, width, height);
    for (std::size_t k = 0; k < FindingKindCount; ++k) {
        const auto kind = static_cast<FindingKind>(k);
        const FindingRow& row = RowOf(kind);
        FirstNamed<FindingPlace>& places =
            kind == FindingKind::OffPlane ? offPlane : listing.level.places[kind];
        if (AboutWholeMap(kind)) {
            FindWholeMap(kind, listing, objects, findings);
            continue;
        }
        if (places.count == 0) {
            continue;
        }
        Finding finding;
        finding.kind = kind;
        finding.text = Sentence(row, places.count, width, height);
        finding.places = std::move(places.named);
        finding.count = places.count;
        findings.push_back(std::move(finding));
    }
    return findings;
}
