#include "engine/PreferenceStore.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/RegularFile.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* FILE_NAME = "prefs.json";
// The temporary file carries the writer's process id: two processes on one folder never share
// one, and one left by a killed process can be recognised and removed.
constexpr const char* TEMP_PREFIX = "prefs.json.tmp-";

std::string ErrnoText() { return std::strerror(errno); }

/// The shortest text that reads back as the same float, so 0.1f is stored as 0.1.
double ShortestDouble(float value) {
    // fmt writes the shortest round-trip form (the browser's library has no float to_chars).
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

/// Makes a rename in `dir` durable.
void SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

/// How a value the store cannot hold is named in a warning.
std::string Describe(const nlohmann::json& value) {
    if (value.is_number_integer()) return "the integer " + value.dump() + ", beyond 32 bits";
    if (value.is_number()) return "the number " + value.dump() + ", beyond a float";
    if (value.is_boolean() || value.is_null()) return value.dump();
    return std::string(value.is_array() ? "an array" : "an object");
}

std::unique_ptr<PreferenceStore>& CurrentSlot() {
    static std::unique_ptr<PreferenceStore> current;
    return current;
}
}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(const std::string& dataDir) : _dir(dataDir), _path((fs::path(dataDir) / FILE_NAME).string()) {
    RemoveStaleTemporaries();
    Load();
}

PreferenceStore::~PreferenceStore() { Commit(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] values

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    // A whole float reads as the int it is; the two types meet only where the value is exact.
    if (const float* f = std::get_if<float>(&it->second);
        f && std::trunc(*f) == *f && std::fabs(*f) <= static_cast<float>(1 << 24))
        return static_cast<int>(*f);
    WarnWrongType(key, it->second, "an int", std::to_string(defaultValue));
    return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    // Every int up to 2^24 either way is a float exactly; a larger one would be rounded (and the
    // largest ints round to a float no int can hold).
    if (const int* i = std::get_if<int>(&it->second); i && *i >= -(1 << 24) && *i <= (1 << 24)) return static_cast<float>(*i);
    WarnWrongType(key, it->second, "a float", std::to_string(defaultValue));
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    WarnWrongType(key, it->second, "a string", "\"" + defaultValue + "\"");
    return defaultValue;
}

void PreferenceStore::WarnWrongType(const std::string& key, const Value& held, const char* wanted, const std::string& fallback) const {
    if (!_warned.insert(key).second) return;
    std::string what;
    if (const int* i = std::get_if<int>(&held)) what = "the int " + std::to_string(*i);
    else if (const float* f = std::get_if<float>(&held)) what = "the float " + std::to_string(*f);
    else if (std::holds_alternative<std::string>(held)) what = "a string";
    else what = std::get<Foreign>(held).what;
    Log::Warning("preference '" + key + "' holds " + what + " where " + wanted + " is read; its default " + fallback + " is used");
}

void PreferenceStore::Set(const std::string& key, Value value) {
    auto it = _values.find(key);
    // The same value is already on disk unless the last write failed; spare the rewrite.
    if (it != _values.end() && it->second == value && _lastWriteOk) return;
    _values[key] = std::move(value);
    _warned.erase(key);
    _dirty = true;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }

void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Error("preference '" + key + "' not set: " + std::to_string(value) + " is not a finite number");
        return;
    }
    Set(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PreferenceStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

void PreferenceStore::ForEachInt(const std::string& prefix, const std::function<void(const std::string&, int)>& fn) const {
    for (auto it = _values.lower_bound(prefix); it != _values.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        if (const int* i = std::get_if<int>(&it->second)) fn(it->first, *i);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) != 0) _dirty = true;
}

void PreferenceStore::DeleteAll() {
    _values.clear();
    _dirty = true;
}

void PreferenceStore::Commit() {
    if (!_dirty) return;
    _dirty = false;  // a failed write is tried again with the next change, not every frame
    if (_path.empty() || !_saving) return;
    Save();
    // The one place where a commit is complete.
    if (_lastWriteOk && OnCommitted) OnCommitted();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] file

void PreferenceStore::Load() {
    // A link is read through, but never replaced by the atomic rename: the game runs without saving.
    const bool link = RegularFile::NotAFileKind(_path) == "a symbolic link";
    RegularFile::ReadResult file = RegularFile::Read(_path, RegularFile::PREFERENCES_CAP);
    if (file.missing && !link) return;  // no file yet: a first run
    if (!file.ok) return StopSaving(file.error);

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(file.text);
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax errors: a number too large for a double ("1e999") is an out_of_range.
        if (link) return StopSaving(e.what());
        return KeepAside(e.what());
    }
    if (!root.is_object()) {
        std::string reason = std::string("the file holds a JSON ") + root.type_name() + ", not an object";
        if (link) return StopSaving(reason);
        return KeepAside(reason);
    }
    std::map<std::string, Value> values;
    for (auto& [key, value] : root.items()) {
        if (value.is_number_integer()) {
            // Signed and unsigned JSON integers alike must fit an int.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (fits) {
                values[key] = static_cast<int>(value.get<std::int64_t>());
                continue;
            }
        } else if (value.is_number_float()) {
            double d = value.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
                values[key] = static_cast<float>(d);
                continue;
            }
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
            continue;
        }
        // A value of no type the store holds reads as each getter's default (with a warning),
        // and is written back as it was: one odd value costs neither the record nor itself.
        values[key] = Foreign{value.dump(), Describe(value)};
    }
    _values = std::move(values);
    if (link) StopSaving("it is a symbolic link, which a save would replace by a plain file");
}

void PreferenceStore::StopSaving(const std::string& reason) {
    _saving = false;
    Log::Error("preferences " + _path + " cannot be used (" + reason +
               "); the game runs without saving, so the file stays as it is");
}

void PreferenceStore::KeepAside(const std::string& reason) {
    std::string base = _path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    std::error_code ec;
    for (int i = 1; fs::exists(aside, ec); ++i) aside = base + "-" + std::to_string(i);
    if (::rename(_path.c_str(), aside.c_str()) != 0)
        return StopSaving(reason + ", and it could not be kept aside: " + ErrnoText());
    SyncFolder(_dir);
    Log::Error("preferences " + _path + " cannot be read (" + reason + "); kept as " + aside + ", starting from defaults");
}

void PreferenceStore::RemoveStaleTemporaries() const {
    std::error_code ec;
    for (auto it = fs::directory_iterator(_dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(TEMP_PREFIX, 0) != 0) continue;
        std::string pidText = name.substr(std::strlen(TEMP_PREFIX));
        long pid = 0;
        auto [end, err] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
        if (err != std::errc{} || end != pidText.data() + pidText.size() || pid <= 0) continue;
        // Left by a writer that died before its rename; a live writer's file is not ours to touch.
        if (pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(it->path(), ec);
    }
}

void PreferenceStore::Save() {
    nlohmann::json root = nlohmann::json::object();
    for (auto& [key, value] : _values) {
        if (auto* i = std::get_if<int>(&value)) root[key] = *i;
        else if (auto* f = std::get_if<float>(&value)) root[key] = ShortestDouble(*f);
        else if (auto* text = std::get_if<std::string>(&value)) root[key] = *text;
        else root[key] = nlohmann::json::parse(std::get<Foreign>(value).json);
    }
    // Text that is not valid UTF-8 cannot go into JSON as it is: its bad bytes become U+FFFD.
    std::string bytes = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string temp = (fs::path(_dir) / (TEMP_PREFIX + std::to_string(::getpid()))).string();
    if (std::string error = RegularFile::Replace(_path, temp, bytes); !error.empty()) {
        Log::Error("preferences could not be saved to " + _path + ": " + error + "; kept in memory");
        _lastWriteOk = false;
        return;
    }
    _lastWriteOk = true;
    ++_commits;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the current store

PreferenceStore& PreferenceStore::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<PreferenceStore>();
    return *slot;
}

PreferenceStore& PreferenceStore::Open(const std::string& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) Log::Error("data folder " + dataDir + " could not be created: " + ec.message());
    CurrentSlot().reset();  // the previous store commits before the new one reads its file
    CurrentSlot() = std::make_unique<PreferenceStore>(dataDir);
    return *CurrentSlot();
}

void PreferenceStore::CloseCurrent() { CurrentSlot().reset(); }

void PreferenceStore::CommitCurrent() {
    if (auto& slot = CurrentSlot()) slot->Commit();
}
