/*
 * Supplies a one-bomb map and the exact texts that a run on it gives, for tests to compare
 * character by character. BombConsole gives the console's form and BombStats the stats page's;
 * both carry the same entry and totals under different headings, so a change to an entry's form
 * has to be made in both. Line breaks are plain LF here, and WithCrLf turns such a text into its
 * Windows form.
 */
#include "bomb_map.h"

#include "test_support.h"

namespace testing_support {

const std::string UsageText = "  In order to use Tovrik, drag & drop *.WWD file onto it.\n"
                              "  Complete stats page is created in the same folder the Custom Level will be.";

const std::string NotADocument = " The file is not a WapWorldDocument!\n\n";

wwdwriter::Document BombMap(unsigned char flags)
{
    // The tile is the pixel divided by 32 and rounded down: 100 gives 3 and 140 gives 4, the
    // "(3,4)" in both expected texts.
    wwdwriter::Document map =
        MapWithObjects({MakeObject("InGameIcon", "GAME_INGAMEICONZ_TOOLZ_BOMBZ", 100, 140)});
    map.flags = flags;
    return map;
}

std::string BombConsole(const std::string& logPath, bool compressed)
{
    // The choice needs its brackets, because + binds tighter than ?:.
    return OpeningBanner + (compressed ? " This document uses compression.\n\n" : "") +
           "==============\n"
           "  Reading map: Bomb\n"
           "  Author: Tester\n"
           "==============\n\n"
           "There is/are 1 plane(s) available.\n"
           "Found the main plane. Plane is named: \"Action\". Objects count: 1\n"
           "\n\nCounting Tools: \n"
           "#1  Bomb   |  Tile: (3,4)\n"
           "\nTotal number of Tools: 1\n"
           "\n\nCounting Toys: \n"
           "\nTotal number of Toys: 0\n"
           "\n\nCounting Powerups: \n"
           "\nTotal number of Powerups: 0\n"
           "\n\nCounting Coins: \n"
           "\nTotal number of Coins: 0\n"
           "\n\nCounting WARP Letters: \n"
           "\nTotal number of WARP Letters: 0\n"
           "\n\nCounting Secrets: \n"
           "\nTotal number of Secrets: 0\n"
           "\n\nLog is saved in: \n  " +
           logPath + "\n\n" + "\n\n";
}

const std::string BombStats = "Tovrik v1.2, by the Tovrik developers\n\n"
                              "==============\n"
                              "  Reading map: Bomb\n"
                              "  Author: Tester\n"
                              "=============="
                              "\n\nTools: \n"
                              "#1  Bomb   |  Tile: (3,4)\n"
                              "\nTotal number of Tools: 1\n"
                              "\n\nToys: \n"
                              "\nTotal number of Toys: 0\n"
                              "\n\nPowerups: \n"
                              "\nTotal number of Powerups: 0\n"
                              "\n\nCoins: \n"
                              "\nTotal number of Coins: 0\n"
                              "\n\nWARP Letters: \n"
                              "\nTotal number of WARP Letters: 0\n"
                              "\n\nSecrets: \n"
                              "\nTotal number of Secrets: 0\n";

// A CR goes in before each LF whatever stands before it, so "a\nb" becomes "a\r\nb", but a text
// that already has CR LF would end up with CR CR LF.
std::string WithCrLf(const std::string& text)
{
    std::string converted;
    for (const char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

} // namespace testing_support
