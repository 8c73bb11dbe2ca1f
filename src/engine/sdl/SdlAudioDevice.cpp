#include "engine/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/Log.h"

namespace {
constexpr int FIRST_CHANNELS = 32;
constexpr int MORE_CHANNELS = 16;
constexpr int MOST_CHANNELS = 256;

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device (") + SDL_GetError() + "), the game plays silently");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("audio: no sound device (") + Mix_GetError() + "), the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::SdlAudioDevice() {
    _channelVoice.assign(static_cast<std::size_t>(Mix_AllocateChannels(FIRST_CHANNELS)), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    StopAll();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, chunk] : _chunks) Mix_FreeChunk(chunk);
    for (auto& [file, music] : _streams) Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Load(const AudioClip& clip) {
    if (clip.filePath.empty()) return nullptr;
    if (auto it = _chunks.find(clip.filePath); it != _chunks.end()) return it->second;
    if (_unreadable.count(clip.filePath)) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.filePath.c_str());
    if (!chunk) {
        Log::Error("audio: cannot read " + clip.filePath + ": " + Mix_GetError());
        _unreadable[clip.filePath] = true;
        return nullptr;
    }
    _chunks[clip.filePath] = chunk;
    return chunk;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    auto it = _voiceChannel.find(voice);
    if (it == _voiceChannel.end()) return -1;
    // The channel may have been taken by a later voice once this one ended.
    int channel = it->second;
    return channel >= 0 && channel < static_cast<int>(_channelVoice.size()) && _channelVoice[channel] == voice ? channel : -1;
}

bool SdlAudioDevice::StartStream(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    std::error_code ec;
    if (clip.filePath.empty() || _unreadable.count(clip.filePath)) return false;
    auto size = std::filesystem::file_size(clip.filePath, ec);
    const bool vorbis = std::filesystem::path(clip.filePath).extension() == ".ogg";
    if (ec || size < (vorbis ? STREAM_BYTES_VORBIS : STREAM_BYTES)) return false;
    if (_streamVoice != 0 && Mix_PlayingMusic()) return false;
    Mix_Music*& music = _streams[clip.filePath];
    if (!music) music = Mix_LoadMUS(clip.filePath.c_str());
    if (!music) {
        _streams.erase(clip.filePath);
        return false;  // decoded whole instead, which reports a file that cannot be read
    }
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) return false;
    Mix_VolumeMusic(MixVolume(volume));
    _streamVoice = voice;
    return true;
}

bool SdlAudioDevice::StartVoice(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    if (StartStream(voice, clip, volume, loop)) return true;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(_channelVoice.size()) < MOST_CHANNELS) {
        // Every channel is busy: add some and try once more.
        int count = Mix_AllocateChannels(static_cast<int>(_channelVoice.size()) + MORE_CHANNELS);
        _channelVoice.resize(static_cast<std::size_t>(count), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning("audio: no free channel for " + clip.name);
        return false;
    }
    Mix_Volume(channel, MixVolume(volume));
    if (VoiceId previous = _channelVoice[static_cast<std::size_t>(channel)]) _voiceChannel.erase(previous);
    _channelVoice[static_cast<std::size_t>(channel)] = voice;
    _voiceChannel[voice] = channel;
    return true;
}

void SdlAudioDevice::StopVoice(VoiceId voice) {
    if (Streams(voice)) {
        Mix_HaltMusic();
        _streamVoice = 0;
        return;
    }
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        _channelVoice[static_cast<std::size_t>(channel)] = 0;
    }
    _voiceChannel.erase(voice);
}

void SdlAudioDevice::PauseVoice(VoiceId voice) {
    if (Streams(voice)) Mix_PauseMusic();
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlAudioDevice::ResumeVoice(VoiceId voice) {
    if (Streams(voice)) Mix_ResumeMusic();
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlAudioDevice::ChangeVolume(VoiceId voice, float volume) {
    if (Streams(voice)) Mix_VolumeMusic(MixVolume(volume));
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool SdlAudioDevice::VoiceSounding(VoiceId voice) const {
    if (Streams(voice)) return Mix_PlayingMusic() != 0;
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioDevice::SuspendAll(bool suspended) {
    if (suspended) Mix_Pause(-1);
    else Mix_Resume(-1);
    if (_streamVoice != 0) {
        if (suspended) Mix_PauseMusic();
        else Mix_ResumeMusic();
    }
}
