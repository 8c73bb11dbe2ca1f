// levelcheck: checks a streaming-assets folder (every level file and the levels index) and proves
// each layout can be cleared. Exits 1 on any fault. With --sheets it also draws one contact sheet
// per chapter, for reviewing the set by eye. With --fair K it loads every level K times on the real
// board and refuses a level whose deals the solver proves solvable less than --share of the time.
//   levelcheck [DIR] [--table] [--draw N] [--sheets OUT] [--prologue 10] [--last-chapter 3] [--no-prove]
//              [--fair K [--share 0.99] [--jobs N] [--bot-games N] [--figures FILE] [--curve PNG]]
#include <CLI/CLI.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "dealcheck/DealFairness.h"
#include "levelcheck/ContactSheet.h"
#include "levelcheck/CurvePlot.h"
#include "levelcommon/LayoutPicture.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelSetChecker.h"

namespace {

// Loads every level that passed its own checks and adds a fault for each whose deals are not
// proven solvable often enough; prints the figures of every level.
void CheckFairness(LevelTools::LevelSetChecker::Report& report, const DealFairness::Options& fair, int jobs,
                   const std::string& figuresFile, const std::string& curveFile, const LevelTools::ChapterRanges& chapters) {
    using namespace LevelTools;
    // A level that already has a fault is not measured. The match is by file name, so a fault
    // filed under a name that is no level's file excludes nothing.
    std::set<std::string> broken;
    for (const LevelFault& fault : report.faults) broken.insert(fault.file);
    std::vector<int> levels;
    for (const auto& row : report.rows)
        if (!broken.count(LevelFile::FileName(row.level))) levels.push_back(row.level);
    const auto start = std::chrono::steady_clock::now();
    // The clock runs around the whole call, so the seconds are elapsed time for all jobs together,
    // not the sum of their work.
    const std::vector<DealFairness::Figures> figures = DealFairness::MeasureAll(levels, fair, jobs);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("level tiles layers proven unsolvable unknown  share  mean-nodes  max-nodes  bot-stuck\n");
    // These totals pool the loads of all measured levels, so the summary is not an average of the
    // per-level shares printed in the table.
    int proven = 0, loads = 0, refused = 0, stuck = 0, games = 0;
    std::ofstream out;
    if (!figuresFile.empty()) out.open(figuresFile);
    for (const DealFairness::Figures& f : figures) {
        std::printf("%5d %5d %6d %6d %10d %7d %5.1f%% %11.1f %10ld %4d/%d\n", f.level, f.tiles, f.layers, f.proven, f.unsolvable,
                    f.unknown, 100 * f.ProvenShare(), f.MeanNodes(), f.maxNodes, f.botStuckGames, f.botGames);
        // dump() without an indent keeps a record on one line, so the file can be read line by
        // line.
        if (out.is_open()) out << DealFairness::ToJson(f).dump() << "\n";
        proven += f.proven, loads += f.loads, stuck += f.botStuckGames, games += f.botGames;
        // A refused level gets its fault appended to the caller's report, and that is what makes
        // main print it and exit with 1.
        if (auto fault = DealFairness::Refusal(f, fair.fairShare)) {
            ++refused;
            report.faults.push_back(*fault);
        }
    }
    if (out.is_open() && !out) throw std::runtime_error("cannot write " + figuresFile);
    if (!curveFile.empty()) {
        std::vector<CurvePlot::Point> points;
        // The curve is drawn from the measured levels alone, so a level left out above because of
        // a fault has no point here.
        for (const DealFairness::Figures& f : figures) points.push_back({f.level, f.tiles, f.layers, f.StuckShare(), f.MeanNodes()});
        CurvePlot::Write(points, chapters, curveFile);
        std::printf("levelcheck: wrote %s\n", curveFile.c_str());
    }
    // Both percentages fall back to 0.0 instead of dividing by zero: loads stays 0 when every
    // level was left out, and games stays 0 when the bot played none.
    std::printf("levelcheck: %zu levels x %d loads: %.2f%% proven solvable, greedy bot stuck in %.1f%% of %d games; %d level(s) "
                "under %.1f%%; %.0f s on %d jobs\n",
                figures.size(), fair.loads, loads > 0 ? 100.0 * proven / loads : 0.0, games > 0 ? 100.0 * stuck / games : 0.0, games,
                refused, 100 * fair.fairShare, seconds, jobs);
}

}  // namespace

// Parses the options, then runs the stages in a fixed order: --draw on its own, the sheets, the
// folder check, the table, the fairness check and the verdict. Each fault ends up in one report,
// which decides the exit code.
int main(int argc, char** argv) {
    using namespace LevelTools;
    CLI::App app{"Checks the level files and the levels index of a streaming-assets folder."};
    std::string dir = "assets/StreamingAssets";
    bool table = false, noProve = false;
    int draw = 0;
    std::string sheets;
    LevelSetChecker::Options options;
    app.add_option("dir", dir, "The streaming-assets folder")->capture_default_str();
    app.add_flag("--table", table, "Print the table of levels");
    app.add_option("--draw", draw, "Print a picture of one level's layout");
    app.add_option("--sheets", sheets, "Also write one contact sheet (PNG) per chapter into this folder");
    app.add_option("--prologue", options.prologueLevelNum, "Levels in the prologue")->capture_default_str();
    app.add_option("--last-chapter", options.lastChapter, "The last chapter the set fills")->capture_default_str();
    app.add_flag("--no-prove", noProve, "Skip the proof that each layout can be cleared");
    DealFairness::Options fair;
    // These defaults must be set before the options are registered below, because
    // capture_default_str copies the value held at that moment into the help text.
    fair.assetsDir = PAGODA_ASSETS_DIR;
    fair.loads = 0;
    fair.botGames = 20;
    int jobs = 4;
    std::string figuresFile;
    app.add_option("--fair", fair.loads, "Load every level this many times and judge each deal (0: no fairness check)")
        ->check(CLI::NonNegativeNumber);
    // The share is a fraction, not a percentage: 0.99 is accepted and 99 is rejected while
    // parsing.
    app.add_option("--share", fair.fairShare, "The share of loads that must be proven solvable")->capture_default_str()
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--jobs", jobs, "Worker processes for the fairness check")->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--bot-games", fair.botGames, "Greedy bot games per level, on its first loads")->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    app.add_option("--budget", fair.budget, "Solver positions per deal (0: the solver's own)")->check(CLI::NonNegativeNumber);
    app.add_option("--assets", fair.assetsDir, "Folder holding the board's templates (Resources/)")->capture_default_str();
    app.add_option("--figures", figuresFile, "Write the fairness figures of every level here, one JSON line each");
    std::string curveFile;
    app.add_option("--curve", curveFile, "With --fair: draw the curve of the set (tiles, layers, stuck rate, search) as a PNG");
    // The macro returns from main on a parse error or on --help, so the code below runs only with
    // accepted options. The bound variables hold the user's values only from here on.
    CLI11_PARSE(app, argc, argv);
    // These two are derived from parsed values, so they cannot move above the parse. The fairness
    // check then reads the same folder as the level checks.
    options.level.proveClearable = !noProve;
    fair.levelFolder = dir;

    // Drawing is a run of its own: it returns before any check, so exit code 0 here says only that
    // the level was parsed and printed.
    if (draw > 0) {
        std::ifstream in(std::filesystem::path(dir) / LevelFile::FileName(draw));
        std::stringstream text;
        text << in.rdbuf();
        try {
            std::cout << LayoutPicture::Draw(LevelFile::Parse(text.str(), LevelFile::FileName(draw)));
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        return 0;
    }

    // The sheets come before the verdict, so a designer sees the broken levels too.
    if (!sheets.empty()) {
        try {
            ContactSheet::Options sheetOptions;
            // The chapters follow --prologue, as in the fairness curve: with 10, levels 1 to 10
            // form the prologue and chapter 1 runs from 11 to 99.
            sheetOptions.chapters = ChapterRanges(options.prologueLevelNum);
            for (const auto& file : ContactSheet::WriteChapters(dir, sheets, sheetOptions))
                std::printf("levelcheck: wrote %s\n", file.string().c_str());
        } catch (const std::exception& e) {
            std::cerr << "levelcheck: " << e.what() << "\n";
            return 1;
        }
    }

    LevelSetChecker::Report report = LevelSetChecker::CheckFolder(dir, options);
    if (table) std::cout << LevelSetChecker::FormatTable(report.rows);
    if (fair.loads > 0 && !report.rows.empty()) {
        try {
            // This must come before the faults are printed and counted, since it adds its refusals
            // to the same report.
            CheckFairness(report, fair, jobs, figuresFile, curveFile, ChapterRanges(options.prologueLevelNum));
        } catch (const std::exception& e) {
            std::cerr << "levelcheck: " << e.what() << "\n";
            return 1;
        }
    }
    for (const LevelFault& fault : report.faults) std::cerr << fault.Message() << "\n";
    // The set counts a file once however many faults it has: three faults in one level and one in
    // another read as 4 fault(s) in 2 file(s).
    std::set<std::string> files;
    for (const LevelFault& fault : report.faults) files.insert(fault.file);
    if (report.faults.empty())
        std::printf("levelcheck: %zu levels in %s pass every check%s%s\n", report.rows.size(), dir.c_str(),
                    noProve ? "" : "; every layout can be cleared",
                    fair.loads > 0 ? "; every level's deals are fair" : "");
    else
        std::printf("levelcheck: %zu levels in %s: %zu fault(s) in %zu file(s)\n", report.rows.size(), dir.c_str(),
                    report.faults.size(), files.size());
    return report.faults.empty() ? 0 : 1;
}
