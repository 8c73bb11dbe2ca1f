// Writes the game's icon for desktops: pagoda.svg and pagoda-SIZE.png at the usual sizes.
//   icongen --out DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "IconArt.h"

namespace fs = std::filesystem;

// The catch belongs to the whole function, so a bad argument, a folder that can't be created or a
// failed write ends as one line on stderr and exit code 1. Files written before the failure stay.
int main(int argc, char** argv) try {
    if (argc != 3 || std::string(argv[1]) != "--out") throw std::invalid_argument("usage: icongen --out DIR");
    fs::path out = argv[2];
    fs::create_directories(out);
    auto shapes = IconArt::Shapes();
    {
        std::ofstream svg(out / "pagoda.svg", std::ios::binary);
        svg << IconArt::Svg(shapes);
        // Flushing pushes out buffered text while the error can still be reported; a failed open
        // is caught here too.
        if (!svg.flush()) throw std::runtime_error("cannot write " + (out / "pagoda.svg").string());
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        std::string error;
        fs::path file = out / ("pagoda-" + std::to_string(size) + ".png");
        if (!IconArt::Raster(shapes, size).SavePng(file.string(), error)) throw std::runtime_error(error);
    }
    return 0;
} catch (const std::exception& e) {
    std::cerr << "icongen: " << e.what() << "\n";
    return 1;
}
