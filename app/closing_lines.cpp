#include "app/closing_lines.h"

#include <cstring>

#include "map/map_text.h"

void PrintClosingLines(StatsFile& stats, const std::string& path, std::ostream& console)
{
    stats.Close();
    const std::string shownPath = ConsoleText(path);
    if (stats.Saved()) {
        console << "\n\nLog is saved in: \n  " << shownPath << "\n\n";
    } else {
        console << "\n\nLog could not be saved in: \n  " << shownPath << "\n  "
                << std::strerror(stats.Error()) << "\n\n";
    }
}
