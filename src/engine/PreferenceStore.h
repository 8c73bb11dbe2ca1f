// The key-value preference store behind the player's progress: ints, floats and strings by key,
// kept in `prefs.json` (one flat JSON object) in the data folder. Every change is written through
// at once by an atomic replace, so a crash or a kill leaves the old file or the new one, never a
// broken one. Failures are logged, never thrown into game code. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

class PreferenceStore {
public:
    /// A store in memory only, with no file (tests and tools).
    PreferenceStore();
    /// The store of `dataDir`/prefs.json. A missing file gives an empty store; a file that cannot
    /// be parsed is kept aside as prefs.json.corrupt-<unix time> and the store starts empty.
    explicit PreferenceStore(const std::string& dataDir);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// A getter returns `defaultValue` when the key is missing or holds another type.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    /// A value that is not finite cannot be written as JSON: it is refused with a logged error.
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// The file behind the store; empty for a store in memory.
    const std::string& FilePath() const { return _path; }
    /// False when the last write failed (the values are still held in memory).
    bool LastWriteSucceeded() const { return _lastWriteOk; }

    /// The process-wide store the game uses: the one last opened, else one in memory.
    static PreferenceStore& Current();
    /// Opens the store of `dataDir` (created if needed) and makes it current. References to the
    /// previous current store are invalid afterwards.
    static PreferenceStore& Open(const std::string& dataDir);
    /// Back to a fresh store in memory.
    static void CloseCurrent();

private:
    using Value = std::variant<int, float, std::string>;

    void Set(const std::string& key, Value value);
    void Load();
    void KeepAside(const std::string& reason);
    void RemoveStaleTemporaries() const;
    /// Writes every value through to the file (nothing for a store in memory).
    void Save();

    std::string _dir;
    std::string _path;
    std::map<std::string, Value> _values;  // sorted, so the file's key order is stable
    bool _lastWriteOk = true;
};
