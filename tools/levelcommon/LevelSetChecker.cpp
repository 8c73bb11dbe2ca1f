/*
 * Checks a folder of levels and gathers every finding in one list instead of stopping at the
 * first. CheckFolder collects the level files by number, hands those numbers and the index text to
 * CheckIndex, then parses each file, runs LevelChecks on it and adds a table row. A file that
 * cannot be read or parsed leaves a fault but no row, and the rest are still checked. FormatTable
 * later prints the rows, and IndexText builds an index in the form CheckIndex accepts.
 */
#include "levelcommon/LevelSetChecker.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelFileError.h"
#include "levelcommon/TileGraph.h"

namespace LevelTools {
namespace {

const std::string INDEX_FILE = "levels.dat";

// Layer, position and index keep their -1, because faults built here concern a file or the index,
// not a tile.
LevelFault Fault(FaultKind kind, const std::string& file, std::string text) {
    LevelFault fault;
    fault.kind = kind;
    fault.file = file;
    fault.text = std::move(text);
    return fault;
}

// Binary mode keeps the bytes as they are on disk, line endings included. An empty file counts as
// read and gives empty text; false means it could not be opened or reading broke down.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// The level number of an index entry "level_N", strictly: the game reads the part after the first
// "_", and anything looser than our own form is a sign of a hand edit gone wrong.
std::optional<int> EntryLevel(const std::string& entry) {
    // Adding the suffix lets the file name parser apply its strict rules: "level_7" gives 7, while
    // "level_07" or an entry with a line break after it gives none.
    return LevelFile::LevelNumberOf(entry + ".dat");
}

}  // namespace

// A count of 3 gives "level_1|level_2|level_3". A count of 0 or less gives an empty text, which
// CheckIndex reports as a fault.
std::string LevelSetChecker::IndexText(int count) {
    std::string out;
    for (int level = 1; level <= count; ++level) out += (level > 1 ? "|level_" : "level_") + std::to_string(level);
    return out;
}

// Works in three passes: read the entries, compare them with the shipped files in both directions,
// then compare them with the chapter ranges. The later passes use seen, which holds well-formed
// entries without repeats.
std::vector<LevelFault> LevelSetChecker::CheckIndex(const std::string& text, const std::set<int>& shipped,
                                                    const Options& options) {
    std::vector<LevelFault> faults;
    // Returning here leaves one clear fault; going on would add one for every shipped file and
    // every chapter.
    if (text.empty()) {
        faults.push_back(Fault(FaultKind::IndexEntry, INDEX_FILE, "the index is empty"));
        return faults;
    }
    std::vector<int> listed;
    std::set<int> seen;
    std::size_t start = 0;
    // The loop ends after the entry that has no bar behind it, so a trailing bar yields one more,
    // empty entry: "level_1|" is reported for entry 2.
    for (int entryNo = 1;; ++entryNo) {
        std::size_t bar = text.find('|', start);
        std::string entry = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (auto level = EntryLevel(entry)) {
            // A repeat is reported as a repeat alone, even when it is also out of order.
            if (!seen.insert(*level).second)
                faults.push_back(Fault(FaultKind::IndexOrder, INDEX_FILE,
                                       "level " + std::to_string(*level) + " is listed twice"));
            else if (!listed.empty() && *level < listed.back())
                faults.push_back(Fault(FaultKind::IndexOrder, INDEX_FILE,
                                       "level " + std::to_string(*level) + " follows level " +
                                           std::to_string(listed.back()) + "; levels are listed in ascending order"));
            // Pushed even after a fault, so the next entry is compared with its direct neighbour.
            // In 1, 5, 2, 3 just the 2 is reported, because 3 is measured against 2 and not 5.
            listed.push_back(*level);
        } else {
            faults.push_back(Fault(FaultKind::IndexEntry, INDEX_FILE,
                                   "entry " + std::to_string(entryNo) + " \"" + entry +
                                       "\" is not of the form level_N (one line, entries separated by \"|\")"));
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }

    // An entry that failed to parse is not in seen, so its shipped file also shows up as unlisted
    // in the loop after this one.
    for (int level : seen)
        if (!shipped.count(level))
            faults.push_back(Fault(FaultKind::MissingFile, INDEX_FILE,
                                   "lists level " + std::to_string(level) + " but " + LevelFile::FileName(level) +
                                       " is not shipped"));
    for (int level : shipped)
        if (!seen.count(level))
            faults.push_back(Fault(FaultKind::UnlistedFile, LevelFile::FileName(level),
                                   "the file is shipped but " + INDEX_FILE + " does not list it"));

    // Level numbers run from 1 without gaps, and exactly fill the chapters.
    ChapterRanges chapters(options.prologueLevelNum);
    const int last = chapters.Range(options.lastChapter).second;
    for (int chapter = 0; chapter <= options.lastChapter; ++chapter) {
        auto [first, end] = chapters.Range(chapter);
        int missing = 0, firstMissing = 0;
        // The count rises just for absent levels, and the post-increment lets the first of them
        // alone set firstMissing. If 5 and 7 are absent, missing ends at 2 and firstMissing stays
        // 5.
        for (int level = first; level <= end; ++level)
            if (!seen.count(level) && missing++ == 0) firstMissing = level;
        if (missing > 0)
            faults.push_back(Fault(FaultKind::ChapterRange, INDEX_FILE,
                                   "chapter " + std::to_string(chapter) + " (levels " + std::to_string(first) +
                                       " to " + std::to_string(end) + ") lacks " + std::to_string(missing) +
                                       " level(s), the first being level " + std::to_string(firstMissing)));
    }
    for (int level : seen)
        if (level > last)
            faults.push_back(Fault(FaultKind::ChapterRange, INDEX_FILE,
                                   "level " + std::to_string(level) + " lies beyond chapter " +
                                       std::to_string(options.lastChapter) + ", which ends at level " +
                                       std::to_string(last)));
    return faults;
}

LevelSetChecker::Report LevelSetChecker::CheckFolder(const std::filesystem::path& folder, const Options& options) {
    Report report;
    // Sorted by level number, so faults and table rows come out in level order whatever order the
    // folder is listed in.
    std::map<int, std::filesystem::path> files;
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened yields an empty loop and a set
    // error instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) continue;
        // Files with other names are passed over without a fault.
        if (auto level = LevelFile::LevelNumberOf(entry.path().filename().string())) files[*level] = entry.path();
    }
    if (error) {
        report.faults.push_back(Fault(FaultKind::Unreadable, folder.string(), "cannot list the folder: " + error.message()));
        return report;
    }

    std::set<int> shipped;
    for (const auto& [level, path] : files) shipped.insert(level);
    std::string indexText;
    if (ReadFile(folder / INDEX_FILE, indexText)) {
        auto faults = CheckIndex(indexText, shipped, options);
        report.faults.insert(report.faults.end(), faults.begin(), faults.end());
    } else {
        // The levels are still checked one by one, but the comparison with the index and the
        // chapter coverage are skipped, as both need its text.
        report.faults.push_back(Fault(FaultKind::MissingFile, INDEX_FILE, "the levels index cannot be read"));
    }

    ChapterRanges chapters(options.prologueLevelNum);
    for (const auto& [number, path] : files) {
        const std::string name = path.filename().string();
        std::string text;
        if (!ReadFile(path, text)) {
            report.faults.push_back(Fault(FaultKind::Unreadable, name, "the file cannot be read"));
            continue;
        }
        LevelLayout level;
        try {
            level = LevelFile::Parse(text, name);
        } catch (const LevelFileError& e) {
            report.faults.push_back(e.Fault());
            continue;
        }
        // Copied for each level, so the number from this file's name replaces any expected ID the
        // caller set and does not carry over to the next file.
        LevelChecks::Options levelOptions = options.level;
        levelOptions.expectedLevelId = number;
        auto faults = LevelChecks::Check(level, name, levelOptions);
        Row row;
        row.level = number;
        row.chapter = chapters.ChapterOf(number);
        row.tiles = level.TileCount();
        row.layers = static_cast<int>(level.IndexListPerLayerList.size());
        row.colorNum = level.ColorNum;
        row.flowerNum = level.FlowerNum;
        row.fullStarTime = level.FullStarTime;
        row.rows = level.RowNum;
        row.cols = level.ColNum;
        row.name = level.LevelName;
        // True when none of these four faults is present. TileGraph throws for a grid without
        // columns or a layout over MAX_TILES, so it must not be built blindly from a faulty level.
        const bool structural = std::none_of(faults.begin(), faults.end(), [](const LevelFault& f) {
            return f.kind == FaultKind::GridTooSmall || f.kind == FaultKind::IndexOutOfGrid ||
                   f.kind == FaultKind::TooManyTiles || f.kind == FaultKind::DuplicateCentre;
        });
        // The -1 marks a count that was not worked out, as opposed to 0 free tiles; the row is
        // kept either way.
        row.freeAtStart = structural && row.tiles > 0 ? LayoutSolver::FreeAtStart(TileGraph(level)) : -1;
        report.rows.push_back(row);
        report.faults.insert(report.faults.end(), faults.begin(), faults.end());
    }
    return report;
}

std::string LevelSetChecker::FormatTable(const std::vector<Row>& rows) {
    std::string out = "level chapter tiles layers faces flowers star-time free grid   name\n";
    char line[200];
    for (const Row& r : rows) {
        // Field widths match the words of the header line, so change the two together. Star-time
        // is 8 digits plus the "s" to fill 9 columns, and rows and columns are joined first so
        // that "20x18" is padded as one field.
        std::snprintf(line, sizeof line, "%5d %7d %5d %6d %5d %7d %8ds %4d %-7s %s\n", r.level, r.chapter, r.tiles,
                      r.layers, r.colorNum, r.flowerNum, r.fullStarTime, r.freeAtStart,
                      (std::to_string(r.rows) + "x" + std::to_string(r.cols)).c_str(), r.name.c_str());
        out += line;
    }
    return out;
}

}  // namespace LevelTools
