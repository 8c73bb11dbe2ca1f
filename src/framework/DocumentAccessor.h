// File services of the framework: the asynchronous streaming-asset load the game reads its shipped
// data with, plain text files, simple key/column tables (one row per line, fields split at a
// separator, keyed by the first field) and raw bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/SlotMap.h"
#include "framework/Singleton.h"

namespace VantorFramework {

class DocumentAccessor : public Base::Singleton<DocumentAccessor> {
public:
    /// Rows keyed by their first field, which also stays element 0 of the row; enumerated in the
    /// order the rows were first added.
    using Table = SlotMap<std::string, std::vector<std::string>>;
    /// Decides, for a row whose key is already in the table being read, whether it replaces the
    /// stored row.
    using RowCondition = std::function<bool(const std::vector<std::string>& row, const Table& table)>;

    /// Loads `filePath` (a path or a loader address, "file:///…") through the engine's file
    /// loader and waits for it; on success calls `callBack` with the file's text and waits one
    /// frame more. A load error ends the routine with std::runtime_error holding the error text
    /// and the path; the callback is not called. Run it on a host or co_await it in a routine.
    Routine LoadStreamingAsset(std::string filePath, std::function<void(const std::string&)> callBack);

    /// Reads a table; the separator is the first character of `identifier`. With isContent,
    /// `path` is the text itself, its lines split at CR LF only; else it names a UTF-8 file read
    /// line by line (LF, CR LF or CR). Empty lines are skipped. Throws std::runtime_error when
    /// the file cannot be read, std::invalid_argument for an empty identifier.
    static Table OpenText(const std::string& path, bool isContent = false, const std::string& identifier = "=");
    /// Writes each row joined with `identifier`, one per line, after the line `append` when given.
    /// An existing file is replaced. Failures throw std::runtime_error.
    static void SaveText(const Table& targetList, const std::string& dataPath,
                         const std::optional<std::string>& append = std::nullopt, const std::string& identifier = "=");
    /// Writes `sb` and a line break to `targetPath` (created or truncated), serialised with every
    /// other writer. Throws std::runtime_error on failure.
    static void WriteFile(const std::string& sb, const std::string& targetPath);
    /// The whole text of a file. A missing file logs "文件不存在:" + path (information) and gives
    /// "". On Android and the Windows editor a read failure logs an error and gives none; on the
    /// other platforms the text is gathered line by line (each line ends with a line break) and a
    /// failure gives "".
    static std::optional<std::string> ReadFile(const std::string& targetPath);
    /// Writes the first `length` bytes of `info` to `dataPath`, replacing the file. A length
    /// outside [0, info.size()] throws std::out_of_range before the file is touched.
    void SaveAsset2LocalFile(const std::string& dataPath, std::span<const std::uint8_t> info, int length);

    /// The condition OpenText asks before a repeated key replaces its row; by default always yes.
    static RowCondition& ReadTextAdditionalCondition() { return Instance()._readTextAdditionalCondition; }

private:
    // Kept on the instance, not as a class-wide static, so resetting the singletons restores the
    // default condition.
    RowCondition _readTextAdditionalCondition = [](const std::vector<std::string>&, const Table&) { return true; };
    static inline std::mutex _lock;  // serialises WriteFile
};

}  // namespace VantorFramework
