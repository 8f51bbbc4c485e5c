// The sections of the listing, in their order.

#include "stats/sections.h"

// An entry's position is its section number, so the secrets must stay at index 5 to match
// SecretsSection. Their table is null with length 0 because they are found among the map's
// objects, not in a catalogue.
const std::array<Section, SectionCount> listingSections = {{
    {"Tools", "Counting Tools: \n", "Tools: \n", TableOf(toolItems), "\nTotal number of Tools: "},
    {"Toys", "Counting Toys: \n", "Toys: \n", TableOf(toyItems), "\nTotal number of Toys: "},
    {"Powerups", "Counting Powerups: \n", "Powerups: \n", TableOf(powerupItems),
     "\nTotal number of Powerups: "},
    {"Coins", "Counting Coins: \n", "Coins: \n", TableOf(coinItems), "\nTotal number of Coins: "},
    {"WARP Letters", "Counting WARP Letters: \n", "WARP Letters: \n", TableOf(warpLetterItems),
     "\nTotal number of WARP Letters: "},
    {"Secrets", "Counting Secrets: \n", "Secrets: \n", {nullptr, 0}, "\nTotal number of Secrets: "},
}};
