// Loading of templates, sprites and audio clips by a path relative to the resource roots
// ("Prefabs/UI/Canvas_Game", "Faces/12", "Sound/click"), the roots searched in the order added.
// A path that holds nothing gives nullptr; what was loaded is cached by path. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/Sprite.h"

class Template;

class Resources {
public:
    /// Adds a folder searched after those added before it. Clears the caches.
    static void AddRoot(const std::string& dir);
    static void ClearRoots();
    static const std::vector<std::string>& Roots();

    /// `<root>/<path>.json`, parsed; nullptr when no root holds it. A malformed template throws
    /// std::runtime_error naming the file and where in it the fault is.
    static std::shared_ptr<const Template> LoadTemplate(const std::string& path);
    /// `<root>/<path>.png`, its size read from the header; nullptr when missing, and nullptr with a
    /// logged error when the file is not a PNG.
    static std::shared_ptr<const Sprite> LoadSprite(const std::string& path);
    /// The stand-in drawn where a sprite was asked for by a path that holds no picture.
    static std::shared_ptr<const Sprite> MissingSprite();
    /// `<root>/<path>.wav`, else `<root>/<path>.ogg`; nullptr when neither exists.
    static std::shared_ptr<const AudioClip> LoadClip(const std::string& path);

    /// Assets provided in memory; found before any file of the same path.
    static void RegisterSprite(const std::string& path, std::shared_ptr<const Sprite> sprite);
    static void RegisterClip(const std::string& path, std::shared_ptr<const AudioClip> clip);

    /// Forgets roots, caches and registered assets.
    static void Reset();

    /// Width and height from a PNG file's signature and IHDR chunk; false (and `error` set) when
    /// the file is missing, short or not a PNG.
    static bool ReadPngSize(const std::string& file, int& width, int& height, std::string& error);
};
