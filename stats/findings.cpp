#include "stats/findings.h"

#include <array>
#include <iterator>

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

void FindWarpLetters(const Entries& letters, std::vector<Finding>& findings)
{
    std::array<std::size_t, Letters.size()> counts{};
    for (const Entry& entry : letters) {
        for (std::size_t letter = 0; letter < Letters.size(); ++letter) {
            counts[letter] += entry.item == warpLetterItems[letter].displayName ? 1 : 0;
        }
    }
    Finding finding{FindingKind::WarpLetters, {}, {}, {}, {}, 0};
    std::vector<std::string> present;
    std::vector<std::string> missing;
    std::vector<std::string> repeated;
    for (std::size_t letter = 0; letter < Letters.size(); ++letter) {
        const std::string name(Letters[letter]);
        if (counts[letter] == 0) {
            finding.missing.push_back(Letters[letter]);
            missing.push_back(name);
        } else {
            present.push_back(name);
        }
        if (counts[letter] > 1) {
            finding.repeated.push_back(Letters[letter]);
            repeated.push_back(std::to_string(counts[letter]) + " " + name);
        }
    }
    if (present.empty() || (missing.empty() && repeated.empty())) {
        return;
    }
    finding.text = "WARP letters: ";
    if (!missing.empty()) {
        finding.text += "only " + Listed(present) + (present.size() == 1 ? " is" : " are") +
                        " on this map; " + Listed(missing) + (missing.size() == 1 ? " is not" : " are not");
    }
    if (!repeated.empty()) {
        finding.text += missing.empty() ? "there are " : "; there are ";
        finding.text += Listed(repeated) + " letters" + (missing.empty() ? " on this map" : "") +
                        (repeated.size() == 1 ? ", not one" : ", not one each");
    }
    finding.text += '.';
    findings.push_back(std::move(finding));
}

void FindOffPlane(const Listing& listing, std::int32_t width, std::int32_t height,
                  std::vector<Finding>& findings)
{
    // With no tiles across or down, no tile is on the plane.
    const bool noTiles = width <= 0 || height <= 0;
    Finding finding{FindingKind::OffPlane, {}, {}, {}, {}, 0};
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
    finding.text = std::to_string(finding.count) + (finding.count == 1 ? " entry lies" : " entries lie") +
                   " outside the main plane of " + std::to_string(width) + " by " + std::to_string(height) +
                   " tiles.";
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
    findings.push_back({FindingKind::NoItems,
                        "No Gruntz item, coin, letter or secret on this map: is it a Gruntz level?",
                        {},
                        {},
                        {},
                        0});
}

} // namespace

std::string_view FindingCode(FindingKind kind)
{
    switch (kind) {
    case FindingKind::WarpLetters:
        return "warp-letters";
    case FindingKind::OffPlane:
        return "off-plane";
    case FindingKind::NoItems:
        break;
    }
    return "no-items";
}

std::vector<Finding> FindFindings(const Listing& listing, std::int32_t width, std::int32_t height,
                                  std::int32_t objects)
{
    std::vector<Finding> findings;
    for (std::size_t section = 0; section < SectionCount; ++section) {
        if (listingSections[section].items.rows == warpLetterItems) {
            FindWarpLetters(listing.sections[section], findings);
        }
    }
    FindOffPlane(listing, width, height, findings);
    FindNoItems(listing, objects, findings);
    return findings;
}
