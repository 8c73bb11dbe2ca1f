// Whole files that come from outside the program (the player's preferences, shipped data a user
// may have replaced), read and written so that no file can hang or flood the game: only a regular
// file is read (a named pipe, a device or a folder is refused at once, without blocking), never
// more than a cap; and a file is written by an atomic replace whose every step is checked.
#pragma once

#include <cstddef>
#include <string>

class RegularFile {
public:
    struct ReadResult {
        bool ok = false;
        bool missing = false;  // nothing at the path (a first run, usually)
        std::string text;
        std::string error;     // why it was not read, naming the path
    };

    /// Caps of the files the game reads: far above any real file, far below a flood.
    static constexpr std::size_t PREFERENCES_CAP = 4u << 20;
    static constexpr std::size_t DATA_CAP = 4u << 20;  // levels index, level files, templates, configuration

    /// The whole content of the regular file at `path` (links followed), at most `maxBytes`.
    static ReadResult Read(const std::string& path, std::size_t maxBytes);

    /// Writes `bytes` to `temp` (same folder as `path`), flushes it to the disk, renames it over
    /// `path` and syncs the folder. Returns an empty string on success, else what failed and why;
    /// the temporary file is removed on failure. `path`, if it exists, must be a regular file.
    static std::string Replace(const std::string& path, const std::string& temp, const std::string& bytes);

    /// "a directory", "a named pipe", "a device"... for a path that is there but is no regular
    /// file; empty for a regular file or nothing at all. Links are not followed.
    static std::string NotAFileKind(const std::string& path);
};
