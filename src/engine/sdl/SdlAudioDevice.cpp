/*
 * Plays voices through SDL_mixer, and the device's state decides what each request does. While it
 * waits for the library, requests are queued; FinishOpening then opens the output and replays the
 * queue, or leaves the device silent. Once open, StartVoice hands a clip to StartNow, which tries
 * the music stream first and a mixer channel second. RestWhenQuiet closes a quiet output and the
 * next StartVoice wakes it. Two tables, voice to channel and channel to voice, must agree for a
 * voice to be controlled.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/Log.h"
#include "engine/sdl/MixerLibrary.h"

namespace {
// Growth goes in steps of 16 from 32: the first time all are busy the count becomes 48, and no
// step is taken once it has reached 256.
constexpr int FIRST_CHANNELS = 32;
constexpr int MORE_CHANNELS = 16;
constexpr int MOST_CHANNELS = 256;

// The mixer counts volume in whole steps up to MIX_MAX_VOLUME (128), so 0.3 becomes 38.4 and then
// 38; values outside 0 to 1 are clamped first.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    std::string error;
    auto mix = MixerLibrary::Load(error);
    if (!device->OpenOutput(std::move(mix), error)) return nullptr;
    return device;
}

// The thread is given the bare device pointer, which stays valid when the unique_ptr moves because
// the object itself does not. It writes _loaded and _loadError without a lock, so neither may be
// read before WaitForLoading has joined it.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::OpenLater(const std::string& library) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    const std::string file = library.empty() ? MixerLibrary::FILE : library;
#ifdef __EMSCRIPTEN__
    device->_loaded = MixerLibrary::Load(device->_loadError, file);  // linked in: nothing to wait for
#else
    device->_library = file;
    device->_loading = SDL_CreateThread(
        [](void* data) {
            auto* d = static_cast<SdlAudioDevice*>(data);
            d->_loaded = MixerLibrary::Load(d->_loadError, d->_library);
            return 0;
        },
        "pagoda-mixer", device.get());
    // With no thread to be had, the load happens here and FinishOpening finds nothing to wait for.
    if (!device->_loading) device->_loaded = MixerLibrary::Load(device->_loadError, file);
#endif
    return device;
}

// On failure _mix is left null, which the destructor takes to mean that there is no audio
// subsystem to quit.
bool SdlAudioDevice::OpenOutput(std::shared_ptr<const MixerLibrary> mix, const std::string& loadError) {
    auto silent = [this](const std::string& why) {
        Log::Warning("audio: no sound device (" + why + "), the game plays silently");
        _state = State::Silent;
        return false;
    };
    if (!mix) return silent(loadError);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    _mix = std::move(mix);
    if (!OpenMixer()) {
        // Copied before the cleanup, whose own SDL calls could replace the error text.
        std::string why = SDL_GetError();
        _mix.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    _state = State::Open;
    _form = OpenForm();
    // Sized by the count the mixer granted, with 0 meaning that no voice holds the channel.
    _channelVoice.assign(static_cast<std::size_t>(_mix->AllocateChannels(FIRST_CHANNELS)), 0);
    return true;
}

bool SdlAudioDevice::OpenMixer() const { return _mix->OpenAudio(44100, AUDIO_S16SYS, 2, CHUNK_FRAMES) == 0; }

SdlAudioDevice::OutputForm SdlAudioDevice::OpenForm() const {
    OutputForm form;
    Uint16 sampleFormat = 0;
    _mix->QueryOutput(&form.rate, &sampleFormat, &form.channels);
    form.sampleFormat = sampleFormat;
    return form;
}

// Nothing may be playing from these when they are freed: Wake calls this on a freshly opened
// output, the destructor after halting everything. _unreadable is kept, so a file that failed is
// not tried again.
void SdlAudioDevice::ForgetDecoded() {
    for (auto& [file, chunk] : _chunks) _mix->FreeChunk(chunk);
    for (auto& [file, music] : _streams) _mix->FreeMusic(music);
    _chunks.clear();
    _streams.clear();
}

double SdlAudioDevice::RestWhenQuiet(double now) {
    constexpr double never = std::numeric_limits<double>::infinity();
#ifdef __EMSCRIPTEN__
    // A browser lets a sound context start only from the player's gesture, so the output that
    // opened on one stays open (the browser itself quiets a silent context).
    (void)now;
    return never;
#endif
    if (_state != State::Open) return never;
    // A paused channel or paused music counts as sounding: it must be able to go on.
    if (_mix->Playing(-1) != 0 || _mix->PlayingMusic() != 0) {
        _quietSince = -1;
        return never;
    }
    // The quiet spell starts at the first call that finds nothing sounding, and starts over if the
    // clock went backwards. First seen quiet at 10 s, a call at 11 s returns 2 and a call at 13 s
    // closes the output.
    if (_quietSince < 0 || now < _quietSince) _quietSince = now;
    if (now - _quietSince < REST_SECONDS) return _quietSince + REST_SECONDS - now;
    _mix->CloseAudio();  // its sound thread ends with it; decoded clips and streams stay
    // Voices lose their channels with the output, but _channelVoice keeps its length so that Wake
    // can allocate as many again.
    _voiceChannel.clear();
    std::fill(_channelVoice.begin(), _channelVoice.end(), 0);
    _streamVoice = 0;
    _quietSince = -1;
    _state = State::Resting;
    return never;
}

// The audio subsystem stays initialised during a rest, so just the mixer's output is reopened. If
// that fails _mix is kept, and the destructor still frees the clips and quits the subsystem.
bool SdlAudioDevice::Wake() {
    if (!OpenMixer()) {
        Log::Warning(std::string("audio: the sound device did not open again (") + SDL_GetError() + "), the game plays silently");
        _state = State::Silent;
        return false;
    }
    _state = State::Open;
    if (OutputForm form = OpenForm(); form != _form) {
        // The output came back in another form (another device): what was decoded for the old
        // one would play at the wrong speed, so it is decoded again as it is next needed.
        ForgetDecoded();
        _form = form;
    }
    _mix->AllocateChannels(static_cast<int>(_channelVoice.size()));
    return true;
}

void SdlAudioDevice::FinishOpening() {
    if (_state != State::Waiting) return;
    // Joining comes first: _loaded and _loadError belong to the loading thread until it ends.
    WaitForLoading();
    std::vector<Waiting> waiting = std::move(_waiting);
    _waiting.clear();
    if (!OpenOutput(std::move(_loaded), _loadError)) return;
    for (const Waiting& w : waiting) {
        if (!StartNow(w.voice, w.clip, w.volume, w.loop)) continue;
        // A voice paused while it waited is started and paused at once, so that it has a channel
        // or the stream to resume on.
        if (w.paused) PauseVoice(w.voice);
    }
    // SuspendAll does nothing before the output is open, so a suspension asked for during the wait
    // is applied here.
    if (Suspended()) SuspendAll(true);
}

void SdlAudioDevice::WaitForLoading() {
    if (_loading) SDL_WaitThread(_loading, nullptr);
    _loading = nullptr;
}

// The loading thread writes into this object, so it is joined before anything else. The subsystem
// is quit in the resting state too, to balance the init in OpenOutput.
SdlAudioDevice::~SdlAudioDevice() {
    WaitForLoading();
    if (!_mix) return;  // the output never opened
    const bool open = _state == State::Open;
    if (open) {
        StopAll();
        _mix->HaltChannel(-1);
        _mix->HaltMusic();
    }
    ForgetDecoded();
    if (open) _mix->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The returned chunk stays owned by _chunks. The 1 passed to the loader makes it close the file
// handle itself.
Mix_Chunk* SdlAudioDevice::Load(const AudioClip& clip) {
    if (clip.filePath.empty()) return nullptr;
    if (auto it = _chunks.find(clip.filePath); it != _chunks.end()) return it->second;
    if (_unreadable.count(clip.filePath)) return nullptr;
    Mix_Chunk* chunk = _mix->LoadWAV_RW(SDL_RWFromFile(clip.filePath.c_str(), "rb"), 1);
    if (!chunk) {
        Log::Error("audio: cannot read " + clip.filePath + ": " + SDL_GetError());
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
    // Both tables must agree: if voice 7 was on channel 3 and voice 9 has since started there,
    // voice 7 gets -1 and cannot disturb voice 9.
    return channel >= 0 && channel < static_cast<int>(_channelVoice.size()) && _channelVoice[channel] == voice ? channel : -1;
}

bool SdlAudioDevice::StartStream(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    std::error_code ec;
    if (clip.filePath.empty() || _unreadable.count(clip.filePath)) return false;
    auto size = std::filesystem::file_size(clip.filePath, ec);
    const bool vorbis = std::filesystem::path(clip.filePath).extension() == ".ogg";
    // The error is tested before the size, since a failed file_size returns the largest possible
    // value and would pass as a long clip.
    if (ec || size < (vorbis ? STREAM_BYTES_VORBIS : STREAM_BYTES)) return false;
    // A finished stream keeps its voice id, so the mixer is asked as well; paused music still
    // counts as playing and holds the stream.
    if (_streamVoice != 0 && _mix->PlayingMusic()) return false;
    Mix_Music*& music = _streams[clip.filePath];
    if (!music) music = _mix->LoadMUS(clip.filePath.c_str());
    if (!music) {
        _streams.erase(clip.filePath);
        return false;  // decoded whole instead, which reports a file that cannot be read
    }
    // Music counts plays, so 1 means once, while the channel calls in StartNow count repeats,
    // where 0 means once.
    if (_mix->PlayMusic(music, loop ? -1 : 1) != 0) return false;
    _mix->VolumeMusic(MixVolume(volume));
    _streamVoice = voice;
    return true;
}

bool SdlAudioDevice::StartVoice(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    switch (_state) {
        // Answers true before it is known whether the output will open.
        case State::Waiting: _waiting.push_back({voice, clip, volume, loop, false}); return true;
        case State::Silent: return AudioDevice::StartVoice(voice, clip, volume, loop);
        case State::Resting:
            if (!Wake()) return AudioDevice::StartVoice(voice, clip, volume, loop);
            break;
        case State::Open: break;
    }
    // Restarts the quiet count even for a sound so short that it ends before RestWhenQuiet is next
    // asked.
    _quietSince = -1;
    return StartNow(voice, clip, volume, loop);
}

bool SdlAudioDevice::StartNow(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    if (StartStream(voice, clip, volume, loop)) return true;
    Mix_Chunk* chunk = Load(clip);
    if (!chunk) return false;
    int channel = _mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 && static_cast<int>(_channelVoice.size()) < MOST_CHANNELS) {
        // Every channel is busy: add some and try once more.
        int count = _mix->AllocateChannels(static_cast<int>(_channelVoice.size()) + MORE_CHANNELS);
        _channelVoice.resize(static_cast<std::size_t>(count), 0);
        channel = _mix->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    }
    if (channel < 0) {
        Log::Warning("audio: no free channel for " + clip.name);
        return false;
    }
    // Set on every start, because a channel keeps the volume of the sound before it.
    _mix->Volume(channel, MixVolume(volume));
    // Drops the finished voice that last used this channel, so its entry does not linger in the
    // map.
    if (VoiceId previous = _channelVoice[static_cast<std::size_t>(channel)]) _voiceChannel.erase(previous);
    _channelVoice[static_cast<std::size_t>(channel)] = voice;
    _voiceChannel[voice] = channel;
    return true;
}

// The pointer is good only until _waiting next changes.
SdlAudioDevice::Waiting* SdlAudioDevice::FindWaiting(VoiceId voice) {
    for (Waiting& w : _waiting)
        if (w.voice == voice) return &w;
    return nullptr;
}

void SdlAudioDevice::StopVoice(VoiceId voice) {
    // Outside the open state the queue is all there is to edit; it is empty once FinishOpening has
    // run, so this then does nothing.
    if (_state != State::Open) {
        std::erase_if(_waiting, [voice](const Waiting& w) { return w.voice == voice; });
        return;
    }
    if (Streams(voice)) {
        _mix->HaltMusic();
        _streamVoice = 0;
        return;
    }
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        _mix->HaltChannel(channel);
        _channelVoice[static_cast<std::size_t>(channel)] = 0;
    }
    _voiceChannel.erase(voice);
}

void SdlAudioDevice::PauseVoice(VoiceId voice) {
    if (_state != State::Open) {
        if (Waiting* w = FindWaiting(voice)) w->paused = true;
        return;
    }
    if (Streams(voice)) _mix->PauseMusic();
    if (int channel = ChannelOf(voice); channel >= 0) _mix->Pause(channel);
}

void SdlAudioDevice::ResumeVoice(VoiceId voice) {
    if (_state != State::Open) {
        if (Waiting* w = FindWaiting(voice)) w->paused = false;
        return;
    }
    if (Streams(voice)) _mix->ResumeMusic();
    if (int channel = ChannelOf(voice); channel >= 0) _mix->Resume(channel);
}

void SdlAudioDevice::ChangeVolume(VoiceId voice, float volume) {
    if (_state != State::Open) {
        // Kept as given; MixVolume clamps it when the voice starts.
        if (Waiting* w = FindWaiting(voice)) w->volume = volume;
        return;
    }
    if (Streams(voice)) _mix->VolumeMusic(MixVolume(volume));
    if (int channel = ChannelOf(voice); channel >= 0) _mix->Volume(channel, MixVolume(volume));
}

bool SdlAudioDevice::VoiceSounding(VoiceId voice) const {
    switch (_state) {
        case State::Waiting:  // it sounds as soon as the output opens
            return std::any_of(_waiting.begin(), _waiting.end(), [voice](const Waiting& w) { return w.voice == voice; });
        case State::Silent: return AudioDevice::VoiceSounding(voice);
        case State::Resting: return false;  // it rested because nothing sounded
        case State::Open: break;
    }
    if (Streams(voice)) return _mix->PlayingMusic() != 0;
    int channel = ChannelOf(voice);
    return channel >= 0 && _mix->Playing(channel) != 0;
}

void SdlAudioDevice::SuspendAll(bool suspended) {
    if (_state != State::Open) return;  // the output, once open, is held if the device still is
    if (suspended) _mix->Pause(-1);
    else _mix->Resume(-1);
    // Channel -1 covers every mixer channel but not the music stream, which is held and released
    // separately.
    if (_streamVoice != 0) {
        if (suspended) _mix->PauseMusic();
        else _mix->ResumeMusic();
    }
}
