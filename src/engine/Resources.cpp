/*
 * Finds templates, sprites and audio clips by a path without extension and shares one loaded
 * object per path. A load looks in the maps first, then has Locate try the roots in the order they
 * were added, and stores what it built for the next caller. Registered sprites and clips come
 * before cached ones and files. Changing the roots empties the caches, since the same path may
 * then lead to another file. A resource found in no root gives a null pointer, while a template
 * file that is found but cannot be read throws.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/RegularFile.h"
#include "engine/Template.h"

namespace fs = std::filesystem;

namespace {
// The three cache maps can be rebuilt from the roots, so ClearCaches may drop them at any time.
// The registered maps hold objects that were handed in and cannot be found again on disk, so they
// stay until Reset.
struct State {
    std::vector<std::string> roots;
    std::map<std::string, std::shared_ptr<const Template>> templates;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::map<std::string, std::shared_ptr<const Sprite>> registeredSprites;
    std::map<std::string, std::shared_ptr<const AudioClip>> registeredClips;
    std::set<std::string> missingSprites;  // reported once each
};
State& S() {
    static State state;
    return state;
}

// Only the maps' references go: a caller still holding a shared_ptr keeps its object, and a later
// load of that path makes a new one.
void ClearCaches() {
    S().templates.clear();
    S().sprites.clear();
    S().clips.clear();
}

/// Resource paths stay inside the roots: no absolute paths, no "..".
bool Acceptable(const std::string& path) {
    if (path.empty()) return false;
    fs::path p(path);
    if (p.is_absolute()) return false;
    // Any ".." part is refused, even where the path would end up inside again, as in "a/../b"; a
    // name such as "a..b" is one part and passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

/// The first root holding `<path><extension>`, or an empty string.
std::string Locate(const std::string& path, const char* extension) {
    if (!Acceptable(path)) {
        Log::Error("resource path '" + path + "' is not a path inside the resource folders");
        return {};
    }
    std::error_code ec;
    for (const auto& root : S().roots) {
        // The extension is appended, not substituted, so a dotted name keeps its dots: "tile.red"
        // becomes "tile.red.png".
        fs::path file = fs::path(root) / (path + extension);
        // With the error code passed in, a root that cannot be examined counts as not having the
        // file, and the search goes on to the next.
        if (fs::is_regular_file(file, ec)) return file.string();
    }
    return {};
}

// Built byte by byte, so the result does not depend on the machine's byte order: 00 00 01 00 gives
// 256.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}
}  // namespace

void Resources::AddRoot(const std::string& dir) {
    S().roots.push_back(dir);
    ClearCaches();
}

void Resources::ClearRoots() {
    S().roots.clear();
    ClearCaches();
}

const std::vector<std::string>& Resources::Roots() { return S().roots; }

void Resources::Reset() {
    S() = State{};
}

std::shared_ptr<const Template> Resources::LoadTemplate(const std::string& path) {
    RegisterEngineComponents();
    if (auto it = S().templates.find(path); it != S().templates.end()) return it->second;
    std::string file = Locate(path, ".json");
    if (file.empty()) return nullptr;
    RegularFile::ReadResult read = RegularFile::Read(file, RegularFile::DATA_CAP);
    if (!read.ok) throw std::runtime_error(path + ".json: cannot be read: " + read.error);
    auto parsed = Template::Parse(read.text, path + ".json");
    // Stored only after Parse has returned, so a parse that throws leaves no entry behind and the
    // next load reads the file again.
    S().templates[path] = parsed;
    return parsed;
}

std::shared_ptr<const Sprite> Resources::LoadSprite(const std::string& path) {
    if (auto it = S().registeredSprites.find(path); it != S().registeredSprites.end()) return it->second;
    if (auto it = S().sprites.find(path); it != S().sprites.end()) return it->second;
    std::string file = Locate(path, ".png");
    if (file.empty()) {
        // insert reports true only for a path not seen before. The set outlives ClearCaches, so
        // adding a root does not bring the warning back.
        if (S().missingSprites.insert(path).second)
            Log::Warning("sprite '" + path + "' is missing: there is no " + path + ".png in the resource folders");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    std::string error;
    if (!ReadPngSize(file, sprite->pixelWidth, sprite->pixelHeight, error)) {
        Log::Error("sprite " + path + ": " + error);
        return nullptr;
    }
    sprite->name = fs::path(path).filename().string();
    sprite->filePath = file;
    S().sprites[path] = sprite;
    return sprite;
}

std::shared_ptr<const Sprite> Resources::MissingSprite() {
    // Made on first use and kept outside State, so Reset does not touch it and every call returns
    // the same object.
    static const auto missing = [] {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "missing";
        sprite->pixelWidth = sprite->pixelHeight = 100;
        sprite->missing = true;
        return sprite;
    }();
    return missing;
}

std::shared_ptr<const AudioClip> Resources::LoadClip(const std::string& path) {
    if (auto it = S().registeredClips.find(path); it != S().registeredClips.end()) return it->second;
    if (auto it = S().clips.find(path); it != S().clips.end()) return it->second;
    std::string file = Locate(path, ".wav");
    // A .wav in any root wins over an .ogg, even one in an earlier root, because the roots are
    // searched in full for each extension.
    if (file.empty()) file = Locate(path, ".ogg");
    if (file.empty()) return nullptr;
    auto clip = std::make_shared<AudioClip>(AudioClip{fs::path(path).filename().string(), file});
    S().clips[path] = clip;
    return clip;
}

// Takes effect from the next LoadSprite of this path, ahead of a sprite already cached from a
// file; registering the path again replaces the entry.
void Resources::RegisterSprite(const std::string& path, std::shared_ptr<const Sprite> sprite) {
    S().registeredSprites[path] = std::move(sprite);
}

void Resources::RegisterClip(const std::string& path, std::shared_ptr<const AudioClip> clip) {
    S().registeredClips[path] = std::move(clip);
}

bool Resources::ReadPngSize(const std::string& file, int& width, int& height, std::string& error) {
    // The signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    static constexpr std::array<unsigned char, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + " cannot be opened";
        return false;
    }
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of length, 4 of type, 4
    // of width and 4 of height.
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() != static_cast<std::streamsize>(head.size())) {
        error = file + " is too short for a PNG header";
        return false;
    }
    if (!std::equal(SIGNATURE.begin(), SIGNATURE.end(), head.begin())) {
        error = file + " is not a PNG file (bad signature)";
        return false;
    }
    if (BigEndian32(&head[8]) != 13 || std::string(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR") {
        error = file + " does not start with an IHDR chunk";
        return false;
    }
    std::uint32_t w = BigEndian32(&head[16]), h = BigEndian32(&head[20]);
    // The upper bound is the largest 32-bit signed value, so the casts to int below cannot turn a
    // size negative.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
        error = file + " has an invalid size " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    // Written only after every check has passed, so on failure the caller's width and height keep
    // their values.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
