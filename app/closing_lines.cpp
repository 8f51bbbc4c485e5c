#include "app/closing_lines.h"

#include <cstring>

void PrintClosingLines(StatsFile& stats, const std::string& path, std::ostream& console)
{
    stats.Close();
    if (stats.Saved()) {
        console << "\n\nLog is saved in: \n  " << path << "\n\n";
    } else {
        console << "\n\nLog could not be saved in: \n  " << path << "\n  " << std::strerror(stats.Error())
                << "\n\n";
    }
}
