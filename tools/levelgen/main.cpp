// levelgen: writes the shipped level set (level_1.dat to level_N.dat and levels.dat) from a seed.
// Every level it keeps deals fairly: each candidate that passes the level checks is loaded on the
// real board --fair times and refused unless the solver proves all but one deal in 200 solvable. Refused
// candidates are recorded (--refused), so the set regenerates without the board, byte for byte.
//   levelgen --out assets/StreamingAssets [--seed N] [--count N] [--list] [--show N] [--fair K | --trust-record]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "dealcheck/DealFairness.h"
#include "levelcommon/LayoutPicture.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelChecks.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/ShapeLibrary.h"
#include "levelgen/StackOps.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing record is no error here.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Does one of three jobs: prints a shape's figures, shows one level, or writes the whole set. It
// returns 0 on success, 1 when an exception reaches the handler and 2 when --out is missing;
// CLI11_PARSE returns by itself after --help or bad arguments.
int main(int argc, char** argv) {
    using namespace LevelTools;
    CLI::App app{"Writes the level files and the levels index from a fixed seed."};
    std::string out;
    std::uint64_t seed = LevelGenerator::DEFAULT_SEED;
    int count = LevelGenerator::DEFAULT_LEVEL_COUNT;
    int show = 0;
    bool list = false, trustRecord = false;
    std::string record = std::string(PAGODA_SOURCE_DIR) + "/tools/levelgen/refused.txt";
    DealFairness::Options fair;
    fair.assetsDir = std::string(PAGODA_SOURCE_DIR) + "/assets";
    fair.stopWhenRefused = true;
    // A margin over the check (99 %): at most one load in 200 unproven, so no sample of the loads,
    // such as the deal report's first 50, shows a level much under it.
    fair.fairShare = 0.995;
    // capture_default_str copies a variable's present value into the help text, so defaults must
    // be set before the options are added.
    app.add_option("--out", out, "Folder to write into (created when missing)");
    app.add_option("--seed", seed, "Seed of the whole set")->capture_default_str();
    app.add_option("--count", count, "Number of levels")->capture_default_str()->check(CLI::Range(1, 100000));
    app.add_option("--show", show, "Print one level's picture and file instead of writing");
    app.add_flag("--list", list, "Print the shape chosen for each level");
    std::string probe;
    app.add_option("--shape", probe, "Print the tiles and layers one shape gives at every size and depth, and stop");
    app.add_option("--fair", fair.loads, "Loads of each candidate on the real board")->capture_default_str()->check(CLI::PositiveNumber);
    app.add_option("--share", fair.fairShare, "Share of loads that must be proven solvable")->capture_default_str()->check(CLI::Range(0.0, 1.0));
    app.add_option("--refused", record, "The record of refused candidates, read and brought up to date")->capture_default_str();
    app.add_flag("--trust-record", trustRecord, "Judge nothing: pass over the recorded candidates only");
    CLI11_PARSE(app, argc, argv);

    try {
        if (!probe.empty()) {
            const ShapeInfo& shape = ShapeLibrary::Find(probe);
            for (int size = 0; size <= shape.maxSize; ++size) {
                std::printf("%s size %2d:", shape.name.c_str(), size);
                for (int depth = 1; depth <= 6; ++depth) {
                    // Seeding anew with the size for every depth makes the printout repeatable and
                    // keeps each depth independent of the draws made for the one before.
                    GenRandom random(static_cast<std::uint64_t>(size));
                    Stack stack = shape.build(size, depth, random);
                    // Settle goes first because it can drop outermost tiles, which would put the
                    // bounds used by Normalise out of date.
                    StackOps::Settle(stack);
                    StackOps::Normalise(stack);
                    LevelPlan plan;
                    plan.level = 1;
                    const auto faults = LevelChecks::Check(LevelGenerator::ToLayout(stack, plan), "probe");
                    // The first fault other than an odd count, which the generator mends by taking a tile.
                    std::string fault;
                    // Face supply faults are passed over too, and fault.empty() keeps the first of
                    // those left.
                    for (const LevelFault& f : faults)
                        if (f.kind != FaultKind::OddTileCount && f.kind != FaultKind::FaceSupply && fault.empty()) fault = FaultKindName(f.kind);
                    // The layers are counted after Settle, so there can be fewer than the depth
                    // asked for.
                    std::printf("  %d layers %3d tiles%s%s", static_cast<int>(stack.size()), StackOps::Count(stack), fault.empty() ? "" : " ",
                                fault.c_str());
                }
                std::printf("\n");
            }
            return 0;
        }
        LevelGenerator generator(seed, count);
        // The judge appends to this text, so the old entries are kept when the file is rewritten.
        std::string recordText = ReadText(record);
        generator.SetRefused(LevelGenerator::ReadRefused(recordText));
        std::unique_ptr<DealFairness> judge;
        // The process id keeps runs going on at the same time out of each other's folder.
        const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("levelgen-" + std::to_string(::getpid()));
        int refusedNow = 0;
        // With --trust-record no judge is set and the scratch folder is not created.
        if (!trustRecord) {
            std::filesystem::create_directories(scratch);
            fair.levelFolder = scratch.string();
            judge = std::make_unique<DealFairness>(fair);
            // The generator calls this later, during Build or WriteAll, so everything it holds by
            // reference is declared outside this block. Returning false refuses the candidate,
            // after its recipe and figures have been added to the record text.
            generator.SetJudge([&](const LevelLayout& level, const std::string& recipe) {
                const std::string name = LevelFile::FileName(level.LevelID);
                // The stream is a temporary that closes at the end of the statement, so the file
                // is complete before Measure looks the level up by its number. A later candidate
                // for the same level overwrites it.
                std::ofstream(scratch / name, std::ios::binary | std::ios::trunc) << LevelFile::Write(level);
                const DealFairness::Figures figures = judge->Measure(level.LevelID);
                if (judge->Fair(figures)) return true;
                char line[160];
                std::snprintf(line, sizeof line, "%s %d/%d proven solvable\n", recipe.c_str(), figures.proven, figures.loads);
                recordText += line;
                ++refusedNow;
                std::fprintf(stderr, "levelgen: refused %s", line);
                return false;
            });
        }
        // This comes before the check for --out, as showing a level needs no output folder.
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
        // Without new refusals the record file is left untouched.
        if (refusedNow > 0) {
            // rfind from position 0 tests only the start of the text, so the heading is added
            // once: an empty record with one refusal becomes the heading and one line, and the
            // next run finds the "#".
            if (recordText.rfind("#", 0) != 0)
                recordText = "# Candidates the fairness check refused: recipe (level:shape:size:depth:variant), then the figures.\n" + recordText;
            std::ofstream(record, std::ios::binary | std::ios::trunc) << recordText;
            std::printf("levelgen: %d candidate(s) refused and recorded in %s\n", refusedNow, record.c_str());
        }
        // remove_all treats a missing folder as nothing to do, which is the case with
        // --trust-record.
        std::filesystem::remove_all(scratch);
        if (list)
            for (const auto& level : built)
                std::printf("%4d %-10s %3d tiles %d layers\n", level.layout.LevelID, level.shape.c_str(),
                            level.layout.TileCount(), level.layout.LayerNum);
        std::printf("levelgen: wrote %d levels and levels.dat to %s (seed %llu)\n", count, out.c_str(),
                    static_cast<unsigned long long>(seed));
    } catch (const std::exception& e) {
        // Ends up here, for example, when --shape names an unknown shape, since Find throws
        // std::invalid_argument.
        std::cerr << "levelgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
