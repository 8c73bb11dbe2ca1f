// A picture the renderers draw: its file and pixel size, and how many pixels make one world unit.
// Loaded by Resources::LoadSprite (the size is read from the PNG header; the backend decodes the
// pixels when it first draws it) or made in code for tests and generated art.
#pragma once

#include <string>

#include "engine/Math.h"

struct Sprite {
    std::string name;       // the file name without folder and extension ("12" for Faces/12.png)
    std::string filePath;   // empty for a sprite made in code
    int pixelWidth = 0;
    int pixelHeight = 0;
    float pixelsPerUnit = 100;
    /// Stands in for a picture that could not be found or read: the renderers draw it as a
    /// placeholder that cannot be missed.
    bool missing = false;

    /// The size in world units at scale 1.
    Vector2 WorldSize() const {
        if (pixelsPerUnit <= 0) return {};
        return {static_cast<float>(pixelWidth) / pixelsPerUnit, static_cast<float>(pixelHeight) / pixelsPerUnit};
    }
};
