// levelcheck: checks a streaming-assets folder (every level file and the levels index) and proves
// each layout can be cleared. Exits 1 on any fault. With --sheets it also draws one contact sheet
// per chapter, for reviewing the set by eye.
//   levelcheck [DIR] [--table] [--draw N] [--sheets OUT] [--prologue 10] [--last-chapter 3] [--no-prove]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "levelcheck/ContactSheet.h"
#include "levelcommon/LayoutPicture.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelSetChecker.h"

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
    CLI11_PARSE(app, argc, argv);
    options.level.proveClearable = !noProve;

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
    for (const LevelFault& fault : report.faults) std::cerr << fault.Message() << "\n";
    std::set<std::string> files;
    for (const LevelFault& fault : report.faults) files.insert(fault.file);
    if (report.faults.empty())
        std::printf("levelcheck: %zu levels in %s pass every check%s\n", report.rows.size(), dir.c_str(),
                    noProve ? "" : "; every layout can be cleared");
    else
        std::printf("levelcheck: %zu levels in %s: %zu fault(s) in %zu file(s)\n", report.rows.size(), dir.c_str(),
                    report.faults.size(), files.size());
    return report.faults.empty() ? 0 : 1;
}
