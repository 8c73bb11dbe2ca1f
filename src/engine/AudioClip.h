// A sound the audio sources play: its name and file. Loaded by Resources::LoadClip; the backend
// decodes and mixes it, so this stays a plain record the headless engine can pass around.
#pragma once

#include <string>

struct AudioClip {
    std::string name;      // the file name without folder and extension
    std::string filePath;  // empty for a clip made in code
};
