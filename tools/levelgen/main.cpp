// levelgen: writes the shipped level set (level_1.dat to level_N.dat and levels.dat) from a seed.
//   levelgen --out assets/StreamingAssets [--seed N] [--count N] [--list] [--show N]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "levelcommon/LayoutPicture.h"
#include "levelgen/LevelGenerator.h"

int main(int argc, char** argv) {
    using namespace LevelTools;
    CLI::App app{"Writes the level files and the levels index from a fixed seed."};
    std::string out;
    std::uint64_t seed = LevelGenerator::DEFAULT_SEED;
    int count = LevelGenerator::DEFAULT_LEVEL_COUNT;
    int show = 0;
    bool list = false;
    app.add_option("--out", out, "Folder to write into (created when missing)");
    app.add_option("--seed", seed, "Seed of the whole set")->capture_default_str();
    app.add_option("--count", count, "Number of levels")->capture_default_str()->check(CLI::Range(1, 100000));
    app.add_option("--show", show, "Print one level's picture and file instead of writing");
    app.add_flag("--list", list, "Print the shape chosen for each level");
    CLI11_PARSE(app, argc, argv);

    try {
        LevelGenerator generator(seed, count);
        if (show > 0) {
            LevelGenerator::Built built = generator.Build(show);
            std::cout << "level " << show << ": " << built.shape << "\n" << LayoutPicture::Draw(built.layout);
            return 0;
        }
        if (out.empty()) {
            std::cerr << "levelgen: --out is required unless --show is given\n";
            return 2;
        }
        std::filesystem::create_directories(out);
        std::vector<LevelGenerator::Built> built;
        generator.WriteAll(out, &built);
        if (list)
            for (const auto& level : built)
                std::printf("%4d %-10s %3d tiles %d layers\n", level.layout.LevelID, level.shape.c_str(),
                            level.layout.TileCount(), level.layout.LayerNum);
        std::printf("levelgen: wrote %d levels and levels.dat to %s (seed %llu)\n", count, out.c_str(),
                    static_cast<unsigned long long>(seed));
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
