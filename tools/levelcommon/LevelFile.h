// Reading and writing the level file "level_N.dat": one JSON object whose keys are exactly the
// level's field names. Writing is byte-for-byte deterministic, one field per line and one layer per
// line, so a regenerated set diffs cleanly against the committed one.
#pragma once

#include <optional>
#include <string>

#include "levelcommon/LevelLayout.h"

namespace LevelTools {

class LevelFile {
public:
    /// Parses a level; `fileName` only names the file in errors. Throws LevelFileError.
    static LevelLayout Parse(const std::string& text, const std::string& fileName);
    static std::string Write(const LevelLayout& level);

    /// "level_7.dat" for 7.
    static std::string FileName(int level);
    /// 7 for "level_7.dat"; none for anything else (other files, leading zeros, signs).
    static std::optional<int> LevelNumberOf(const std::string& fileName);
};

}  // namespace LevelTools
