/*
 * Keeps at most one voice on the current AudioDevice and passes changes on by its id. A `_voice`
 * of 0 means there is nothing to act on, so the device calls for an existing voice are skipped.
 * Volume and loop are also stored here, which is how a later Play picks them up.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the clip already held must not cut off its sound.
    if (clip == _clip) return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_voice) AudioDevice::Current().SetVolume(_voice, _volume);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_voice) AudioDevice::Current().SetLoop(_voice, loop);
}

void AudioSource::Play() {
    // Ends the old voice before its id is overwritten; without a clip, the source is then left
    // silent with `_voice` at 0.
    Stop();
    if (!_clip) return;
    _voice = AudioDevice::Current().Play(*_clip, _volume, _loop);
}

void AudioSource::Stop() {
    if (!_voice) return;
    AudioDevice::Current().Stop(_voice);
    _voice = 0;
}

void AudioSource::Pause() {
    if (_voice) AudioDevice::Current().Pause(_voice);
}

void AudioSource::UnPause() {
    if (_voice) AudioDevice::Current().Resume(_voice);
}

bool AudioSource::IsPlaying() const { return _voice && AudioDevice::Current().IsPlaying(_voice); }

bool AudioSource::IsPaused() const { return _voice && AudioDevice::Current().IsPaused(_voice); }

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Configure(const nlohmann::json& values) {
    TemplateValues::CheckFields(values, {"clip", "volume", "loop", "playOnAwake"});
    // A missing field keeps the present clip, while an empty path clears it.
    if (TemplateValues::Has(values, "clip")) {
        std::string path = TemplateValues::GetString(values, "clip", "");
        _clip = path.empty() ? nullptr : Resources::LoadClip(path);
    }
    float volume = TemplateValues::GetFloat(values, "volume", _volume);
    // The negated test also refuses NaN, which fails both comparisons.
    if (!(volume >= 0 && volume <= 1)) throw std::invalid_argument("field 'volume': expected a number in 0–1");
    _volume = volume;
    _loop = TemplateValues::GetBool(values, "loop", _loop);
    _playOnAwake = TemplateValues::GetBool(values, "playOnAwake", _playOnAwake);
}
