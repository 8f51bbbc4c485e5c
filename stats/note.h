#pragma once

// The note of an entry, in one table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// How an entry's item was found: in sight, hidden, by megaphone, hidden by a megaphone; a secret
// teleporter's line carries no note at all, not even the blank before one.
enum class Note : std::uint8_t { Plain, Hidden, Megaphone, HiddenMegaphone, Bare };

// Everything a note means, for the entry line, the data forms and the page.
struct NoteFacts {
    std::string_view text;       // as data: "", "hidden", "megaphone" or "hidden megaphone"
    std::string_view annotation; // as the entry line carries it between the name and the bar
    bool hidden;                 // a covering object holds the item, or the megaphone that gives it
    bool megaphone;              // a megaphone hands the item out
};

// The facts of each note, in the order of Note.
constexpr std::array<NoteFacts, 5> Notes = {{
    {"", " ", false, false},
    {"hidden", " (hidden)", true, false},
    {"megaphone", " (megaphone)", false, true},
    {"hidden megaphone", " (hidden megaphone)", true, true},
    {"", "", false, false},
}};
static_assert(Notes.size() == static_cast<std::size_t>(Note::Bare) + 1);

constexpr const NoteFacts& FactsOf(Note note)
{
    return Notes[static_cast<std::size_t>(note)];
}

constexpr std::string_view NoteText(Note note)
{
    return FactsOf(note).text;
}

constexpr std::string_view NoteAnnotation(Note note)
{
    return FactsOf(note).annotation;
}
