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
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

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

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Makes a rename in `dir` durable.
bool SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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

// ---------------------------------------------------------------------------------------------
// [SECTION] values

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    auto it = _values.find(key);
    // The same value is already on disk unless the last write failed; spare the flush.
    if (it != _values.end() && it->second == value && _lastWriteOk) return;
    _values[key] = std::move(value);
    Save();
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

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) != 0) Save();
}

void PreferenceStore::DeleteAll() {
    _values.clear();
    Save();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] file

void PreferenceStore::Load() {
    std::error_code ec;
    if (!fs::exists(_path, ec)) return;  // no file yet: a first run
    std::ifstream in(_path, std::ios::binary);
    if (!in) {
        KeepAside("it cannot be opened: " + ErrnoText());
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::exception& e) {
        // Not only syntax errors: a number too large for a double ("1e999") is an out_of_range.
        KeepAside(e.what());
        return;
    }
    if (!root.is_object()) {
        KeepAside(std::string("the file holds a JSON ") + root.type_name() + ", not an object");
        return;
    }
    std::map<std::string, Value> values;
    for (auto& [key, value] : root.items()) {
        if (value.is_number_integer()) {
            // Signed and unsigned JSON integers alike must fit an int.
            bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
            if (!fits) {
                KeepAside("key '" + key + "' holds an integer out of range");
                return;
            }
            values[key] = static_cast<int>(value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            double d = value.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                KeepAside("key '" + key + "' holds a number out of range");
                return;
            }
            values[key] = static_cast<float>(d);
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else {
            // Keep the whole file rather than silently dropping what we do not understand.
            KeepAside("key '" + key + "' holds a " + std::string(value.type_name()) + ", not a number or a string");
            return;
        }
    }
    _values = std::move(values);
}

void PreferenceStore::KeepAside(const std::string& reason) {
    std::string base = _path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = base;
    std::error_code ec;
    for (int i = 1; fs::exists(aside, ec); ++i) aside = base + "-" + std::to_string(i);
    if (::rename(_path.c_str(), aside.c_str()) != 0) {
        Log::Error("preferences " + _path + " cannot be read (" + reason + ") and could not be kept aside (" + ErrnoText() +
                   "); starting from defaults");
        return;
    }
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
    if (_path.empty()) return;
    nlohmann::json root = nlohmann::json::object();
    for (auto& [key, value] : _values) {
        if (auto* i = std::get_if<int>(&value)) root[key] = *i;
        else if (auto* f = std::get_if<float>(&value)) root[key] = ShortestDouble(*f);
        else root[key] = std::get<std::string>(value);
    }
    // Text that is not valid UTF-8 cannot go into JSON as it is: its bad bytes become U+FFFD.
    std::string bytes = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string temp = (fs::path(_dir) / (TEMP_PREFIX + std::to_string(::getpid()))).string();

    // Write the whole new file beside the old one, make it durable, then swap it in by a rename:
    // a reader (or the next start after a crash) sees the old file or the new one, nothing between.
    auto fail = [&](const std::string& what) {
        Log::Error("preferences could not be saved to " + _path + ": " + what + " (" + ErrnoText() + "); kept in memory");
        ::unlink(temp.c_str());
        _lastWriteOk = false;
    };
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + temp);
    if (!WriteAll(fd, bytes)) {
        ::close(fd);
        return fail("cannot write " + temp);
    }
    if (::fsync(fd) != 0) {
        ::close(fd);
        return fail("cannot flush " + temp);
    }
    if (::close(fd) != 0) return fail("cannot close " + temp);
    if (::rename(temp.c_str(), _path.c_str()) != 0) return fail("cannot replace the file");
    if (!SyncFolder(_dir)) Log::Warning("preferences saved to " + _path + " but the folder could not be synced (" + ErrnoText() + ")");
    _lastWriteOk = true;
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
    CurrentSlot() = std::make_unique<PreferenceStore>(dataDir);
    return *CurrentSlot();
}

void PreferenceStore::CloseCurrent() { CurrentSlot().reset(); }
