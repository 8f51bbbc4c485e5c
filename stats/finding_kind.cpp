// The findings' codes and severities.

#include "stats/finding_kind.h"

#include <array>

namespace {

constexpr std::array<std::string_view, FindingKindCount> Codes = {
    "switch-on-unknown-tile",
    "bad-switch",
    "bad-up-down-switch",
    "bad-trigger",
    "bad-brickz",
    "no-switch-logic",
    "no-trigger-logic",
    "up-down-partner-missing",
    "secret-trigger-without-tile",
    "switch-tile",
    "off-plane",
    "unknown-logic",
    "on-arrow",
    "warp-letters",
    "trigger-names-no-switch",
    "trigger-never-fires",
    "trigger-tile-unchangeable",
    "switch-id-not-own-tile",
    "no-items",
};

} // namespace

std::string_view FindingCode(FindingKind kind)
{
    return Codes[static_cast<std::size_t>(kind)];
}

Severity SeverityOf(FindingKind kind)
{
    if (kind <= FindingKind::SecretTriggerWithoutTile) {
        return Severity::Error;
    }
    return kind == FindingKind::NoItems ? Severity::Note : Severity::Warning;
}

std::string_view SeverityName(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        break;
    }
    return "note";
}
