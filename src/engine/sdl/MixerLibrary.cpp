/*
 * Fills a table of SDL_mixer function pointers, from the linked functions in the browser build and
 * by name from a shared library elsewhere. Load gives out the table as const once it is filled, or
 * nullptr with the reason in error. A new entry point needs its field and a line in both lists
 * below: one left out stays nullptr without being reported.
 */
#include "engine/sdl/MixerLibrary.h"

#include <SDL2/SDL.h>

namespace {
#ifndef __EMSCRIPTEN__
/// Points `entry` at the library's function of that name; false when it has none.
template <typename F>
bool Bind(void* handle, F& entry, const char* name, std::string& missing) {
    // The pointer takes the field's own type F, so the signature comes from the SDL_mixer header;
    // the name is not checked against it.
    entry = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
    // The first missing name is kept and later ones do not replace it.
    if (!entry && missing.empty()) missing = name;
    return entry != nullptr;
}
#endif
}  // namespace

std::shared_ptr<const MixerLibrary> MixerLibrary::Load(std::string& error, [[maybe_unused]] const std::string& file) {
    auto mix = std::make_shared<MixerLibrary>();
#ifdef __EMSCRIPTEN__
    mix->OpenAudio = &Mix_OpenAudio;
    mix->CloseAudio = &Mix_CloseAudio;
    mix->QueryOutput = &Mix_QuerySpec;
    mix->AllocateChannels = &Mix_AllocateChannels;
    mix->LoadWAV_RW = &Mix_LoadWAV_RW;
    mix->LoadMUS = &Mix_LoadMUS;
    mix->FreeChunk = &Mix_FreeChunk;
    mix->FreeMusic = &Mix_FreeMusic;
    mix->PlayChannelTimed = &Mix_PlayChannelTimed;
    mix->PlayMusic = &Mix_PlayMusic;
    mix->Volume = &Mix_Volume;
    mix->VolumeMusic = &Mix_VolumeMusic;
    mix->HaltChannel = &Mix_HaltChannel;
    mix->HaltMusic = &Mix_HaltMusic;
    mix->Pause = &Mix_Pause;
    mix->Resume = &Mix_Resume;
    mix->PauseMusic = &Mix_PauseMusic;
    mix->ResumeMusic = &Mix_ResumeMusic;
    mix->Playing = &Mix_Playing;
    mix->PlayingMusic = &Mix_PlayingMusic;
    error.clear();
    return mix;
#else
    // The handle is not stored or unloaded, not even when an entry point turns out to be missing,
    // so the code stays mapped.
    void* h = SDL_LoadObject(file.c_str());
    if (!h) {
        error = std::string("cannot load ") + file + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    std::string missing;
    // The results of Bind are ignored because missing gathers the failure for one check at the
    // end. A library without Mix_Volume and Mix_Pause is reported as having no Mix_Volume, which
    // is bound first.
    Bind(h, mix->OpenAudio, "Mix_OpenAudio", missing);
    Bind(h, mix->CloseAudio, "Mix_CloseAudio", missing);
    Bind(h, mix->QueryOutput, "Mix_QuerySpec", missing);
    Bind(h, mix->AllocateChannels, "Mix_AllocateChannels", missing);
    Bind(h, mix->LoadWAV_RW, "Mix_LoadWAV_RW", missing);
    Bind(h, mix->LoadMUS, "Mix_LoadMUS", missing);
    Bind(h, mix->FreeChunk, "Mix_FreeChunk", missing);
    Bind(h, mix->FreeMusic, "Mix_FreeMusic", missing);
    Bind(h, mix->PlayChannelTimed, "Mix_PlayChannelTimed", missing);
    Bind(h, mix->PlayMusic, "Mix_PlayMusic", missing);
    Bind(h, mix->Volume, "Mix_Volume", missing);
    Bind(h, mix->VolumeMusic, "Mix_VolumeMusic", missing);
    Bind(h, mix->HaltChannel, "Mix_HaltChannel", missing);
    Bind(h, mix->HaltMusic, "Mix_HaltMusic", missing);
    Bind(h, mix->Pause, "Mix_Pause", missing);
    Bind(h, mix->Resume, "Mix_Resume", missing);
    Bind(h, mix->PauseMusic, "Mix_PauseMusic", missing);
    Bind(h, mix->ResumeMusic, "Mix_ResumeMusic", missing);
    Bind(h, mix->Playing, "Mix_Playing", missing);
    Bind(h, mix->PlayingMusic, "Mix_PlayingMusic", missing);
    if (!missing.empty()) {
        error = file + " has no " + missing;
        return nullptr;
    }
    error.clear();
    return mix;
#endif
}
