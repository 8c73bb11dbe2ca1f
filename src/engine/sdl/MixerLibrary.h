// The SDL_mixer entry points the sound device uses. On the desktop the library is opened while
// the program runs (SDL_LoadObject), not by the dynamic loader before main: SDL_mixer brings some
// thirty libraries of its own (the MIDI synthesiser and its GLib, the tracker and codec
// libraries), and loading them cost the first frame several milliseconds. The browser build links
// it in, and the table is filled from the linked functions.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>

struct MixerLibrary {
    /// The library's file on the desktop.
    static constexpr const char* FILE = "libSDL2_mixer-2.0.so.0";

    /// The library opened and every entry point below found; nullptr with `error` saying why.
    /// Safe to call on any thread: it only loads code, it does not start the mixer. The library
    /// stays loaded until the process ends (what it and its own libraries registered to run at
    /// exit must find their code there).
    static std::shared_ptr<const MixerLibrary> Load(std::string& error, const std::string& file = FILE);

    decltype(&Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_QuerySpec) QueryOutput = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_LoadMUS) LoadMUS = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
    decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
};
