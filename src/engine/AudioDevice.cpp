/*
 * Keeps a table of voices and a log of requests, and passes the sound work on to StartVoice,
 * StopVoice and their siblings. Play hands out an id that the other calls take; an id no longer in
 * the table is ignored. Two kinds of silence are kept apart: a pause belongs to one voice, a
 * suspension to the whole device, and a voice paused on its own must stay so when the suspension
 * ends.
 */
#include "engine/AudioDevice.h"

#include <algorithm>

#include "engine/Engine.h"

namespace {
std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

// Without a running engine the frame is 0, so requests can still be logged.
long long CurrentFrame() { return Engine::HasCurrent() ? Engine::Current().GetTime().frameCount : 0; }
}  // namespace

AudioDevice::~AudioDevice() = default;

AudioDevice& AudioDevice::Current() {
    auto& device = Installed();
    // Made on first use, so callers get a device even when none was installed.
    if (!device) device = std::make_unique<AudioDevice>();
    return *device;
}

std::unique_ptr<AudioDevice> AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    auto previous = std::move(Installed());
    // The old device is silenced before it is handed to the caller, who now owns it. Passing null
    // puts a plain AudioDevice in its place.
    if (previous) previous->StopAll();
    Installed() = device ? std::move(device) : std::make_unique<AudioDevice>();
    return previous;
}

void AudioDevice::Record(AudioRequest::Kind kind, VoiceId voice, const std::string& clip, const std::string& file,
                         float volume, bool loop) {
    _requests.push_back({kind, voice, clip, file, volume, loop, CurrentFrame()});
    // Goes on counting when old entries drop out of the bounded log.
    ++_requestCount;
    while (_requests.size() > MAX_LOGGED_REQUESTS) _requests.pop_front();
}

const AudioDevice::Voice* AudioDevice::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

AudioDevice::Voice* AudioDevice::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

AudioDevice::VoiceId AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
    // Voices that ran out are forgotten here, so the table holds only what may still sound.
    std::erase_if(_voices, [this](const auto& entry) { return !entry.second.paused && !VoiceSounding(entry.first); });
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Each call takes a new number, so an id kept from an ended voice does not reach a later one.
    VoiceId voice = _nextVoice++;
    Record(AudioRequest::Kind::Play, voice, clip.name, clip.filePath, volume, loop);
    // A clip that fails to start returns 0 and gets no table entry, though its request is already
    // logged.
    if (!StartVoice(voice, clip, volume, loop)) return 0;
    _voices[voice] = Voice{clip.name, loop, false, CurrentFrame()};
    // The new voice began after the suspension was applied, so it is applied again to include it.
    if (_suspended) SuspendAll(true);
    return voice;
}

void AudioDevice::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Record(AudioRequest::Kind::Stop, voice, v->clip, {}, 0, v->loop);
    StopVoice(voice);
    // Erased last: v points into the table and its clip and loop are needed for the log.
    _voices.erase(voice);
}

void AudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->paused) return;
    Record(AudioRequest::Kind::Pause, voice, v->clip, {}, 0, v->loop);
    v->paused = true;
    PauseVoice(voice);
}

void AudioDevice::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->paused) return;
    Record(AudioRequest::Kind::Resume, voice, v->clip, {}, 0, v->loop);
    v->paused = false;
    // During a suspension only the flag is cleared, which keeps Suspend(false) from pausing this
    // voice again.
    if (!_suspended) ResumeVoice(voice);
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioRequest::Kind::Volume, voice, v->clip, {}, volume, v->loop);
    ChangeVolume(voice, volume);
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
    Voice* v = Find(voice);
    if (!v || v->loop == loop) return;
    Record(AudioRequest::Kind::Loop, voice, v->clip, {}, 0, loop);
    v->loop = loop;
}

bool AudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && !v->paused && VoiceSounding(voice);
}

bool AudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

// Judged from the table alone: a loop sounds until it is stopped, a one-shot only in its starting
// frame, so one begun in frame 40 is over in frame 41.
bool AudioDevice::VoiceSounding(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && (v->loop || v->startFrame == CurrentFrame());
}

void AudioDevice::Suspend(bool suspended) {
    if (_suspended == suspended) return;
    _suspended = suspended;
    // Must come before the loop below, which pauses individual voices again once the suspension is
    // lifted.
    SuspendAll(suspended);
    if (!suspended)
        for (auto& [id, v] : _voices)
            if (v.paused) PauseVoice(id);  // a voice paused by its source stays paused
}

// Ended one-shots can stay in the table until the next Play, so its size would count too many.
int AudioDevice::LiveVoices() const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [this](const auto& entry) {
        return entry.second.paused || VoiceSounding(entry.first);
    }));
}

void AudioDevice::StopAll() {
    // The table is emptied after the loop, since erasing inside it would break the iteration.
    // These stops are not logged as requests.
    for (auto& [id, v] : _voices) StopVoice(id);
    _voices.clear();
}
