// Writes the demo level: make_demo <output.WWD> [--compressed]
#include <cstring>
#include <fstream>
#include <iostream>

#include "wwd_writer/demo_map.h"

// Builds the demo level in memory and writes it to the file named first, replacing its content.
// The answer is 2 without a name and 1 when the stream reports a failure.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: make_demo <output.WWD> [--compressed]\n";
        return 2;
    }
    wwdwriter::Document map = wwdwriter::DemoMap();
    if (argc > 2 && std::strcmp(argv[2], "--compressed") == 0) {
        map.flags = 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    const std::string bytes = wwdwriter::Write(map);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
