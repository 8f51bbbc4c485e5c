// The lines that end a listed map's run: where its stats file was saved, or why it was not.

#include "app/closing_lines.h"

#include <cstring>

#include "map/cmap.h"
#include "map/map_text.h"

void PrintClosingLines(CMap& map, std::ostream& console)
{
    StatsFile& stats = map.logFile;
    stats.Close();
    const std::string shownPath = ConsoleText(map.logPath);
    if (stats.Saved()) {
        console << "\n\nLog is saved in: \n  " << shownPath << "\n\n";
    } else {
        console << "\n\nLog could not be saved in: \n  " << shownPath << "\n  "
                << std::strerror(stats.Error()) << "\n\n";
    }
}
