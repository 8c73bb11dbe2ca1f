// The key-value preference store behind the player's progress: ints, floats and strings by key,
// kept in `prefs.json` (one flat JSON object) in the data folder. Changes are held in memory and
// committed together by an atomic replace at the end of the frame that made them (the engine's
// frame calls CommitCurrent), at pause and at quit; a crash or a kill leaves the old file or the
// new one, never a broken one, and the values set in one frame reach the file together or not at
// all. Failures are logged, never thrown into game code. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <variant>

class PreferenceStore {
public:
    /// A store in memory only, with no file (tests and tools).
    PreferenceStore();
    /// The store of `dataDir`/prefs.json. A missing file gives an empty store; a file that cannot
    /// be parsed is kept aside as prefs.json.corrupt-<unix time> and the store starts empty. A file
    /// that cannot be read at all (no permission, not a regular file, above the size cap) or is a
    /// symbolic link is never replaced: the store then runs without saving, and says so.
    explicit PreferenceStore(const std::string& dataDir);
    /// Commits what is still pending.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// A getter returns `defaultValue` when the key is missing or holds another type (with one
    /// warning per key naming it). Ints and floats read as each other where the value is exact.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    /// A value that is not finite cannot be written as JSON: it is refused with a logged error.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    /// Every int whose key starts with `prefix`, in key order: a walk bounded by what is stored.
    void ForEachInt(const std::string& prefix, const std::function<void(const std::string& key, int value)>& fn) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Writes every value to the file if anything changed since the last commit (nothing for a
    /// store in memory). A failed write is logged and tried again with the next change.
    void Commit();
    /// Changes made since the last commit.
    bool HasPendingChanges() const { return _dirty; }
    /// Told after each commit that reached the file (a platform that mirrors the file elsewhere
    /// syncs from here).
    std::function<void()> OnCommitted;

    /// The file behind the store; empty for a store in memory.
    const std::string& FilePath() const { return _path; }
    /// False when the last write failed (the values are still held in memory).
    bool LastWriteSucceeded() const { return _lastWriteOk; }
    /// False when the file could not be read, so that a save would destroy what is in it.
    bool IsSaving() const { return _saving; }
    /// Full rewrites of the file so far.
    int CommitCount() const { return _commits; }

    /// The process-wide store the game uses: the one last opened, else one in memory.
    static PreferenceStore& Current();
    /// Opens the store of `dataDir` (created if needed) and makes it current. References to the
    /// previous current store are invalid afterwards.
    static PreferenceStore& Open(const std::string& dataDir);
    /// Back to a fresh store in memory (the current one commits first).
    static void CloseCurrent();
    /// Commits the current store: the end of every engine frame, pause and quit.
    static void CommitCurrent();

private:
    /// A value of no type the store holds (true, null, an array, an integer beyond 32 bits), kept
    /// as its JSON text so that it is written back unchanged.
    struct Foreign {
        std::string json;
        std::string what;  // how a warning names it
        bool operator==(const Foreign&) const = default;
    };
    using Value = std::variant<int, float, std::string, Foreign>;

    void Set(const std::string& key, Value value);
    void WarnWrongType(const std::string& key, const Value& held, const char* wanted, const std::string& fallback) const;
    void Load();
    void StopSaving(const std::string& reason);
    void KeepAside(const std::string& reason);
    void RemoveStaleTemporaries() const;
    /// Writes every value to the file by an atomic replace.
    void Save();

    std::string _dir;
    std::string _path;
    std::map<std::string, Value> _values;  // sorted, so the file's key order is stable
    bool _lastWriteOk = true;
    bool _dirty = false;  // changed since the last commit
    bool _saving = true;  // false when the file could not be read
    mutable std::set<std::string> _warned;  // keys already warned about
    int _commits = 0;
};
