#pragma once
// The texts the page asks the module for, each by its number, and what the module tells the page
// once.

#include <array>
#include <cstddef>
#include <string_view>

#include "web/module/session.h"

// The names of the texts that the page asks for, by their numbers; the page learns them from the
// module (text TextNamesNumber). "run" is the whole run's data as one JSON object, "facts" what
// the module and the page both know, "thumbnail" where the last pack map's thumbnail lies.
constexpr std::array<std::string_view, 10> pageTexts = {"console",  "json", "csv",   "csvHeader", "stats",
                                                        "sections", "run",  "facts", "thumbnail", "row"};
// The number of the text that lists the names of the others.
constexpr int TextNamesNumber = -1;

// The texts that stay the same for the life of the module.
FixedTexts MakeFixedTexts();

// Text `which` of `session`, by its number; empty for a text it does not hold.
std::string_view TextOf(const Session& session, int which);
