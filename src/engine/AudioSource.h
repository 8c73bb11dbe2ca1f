// A sound player on a node: one clip, its volume and looping, played through the process-wide
// AudioDevice. A source plays one voice at a time; Play restarts it. Disabling the source or its
// node stops the sound, as destroying it does.
#pragma once

#include <memory>

#include "engine/AudioClip.h"
#include "engine/AudioDevice.h"
#include "engine/Component.h"

class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    /// A new clip stops what the source plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return _volume; }
    /// 0–1, applied at once to a sounding voice.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    /// Start by itself when enabled (with a clip).
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    /// From the beginning of the clip; nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// Sounding now; false while paused.
    bool IsPlaying() const;
    bool IsPaused() const;
    /// The voice of the last Play, 0 before any (to match a source against the device's log).
    AudioDevice::VoiceId Voice() const { return _voice; }

    /// {"clip": "Sound/click", "volume": 1, "loop": false, "playOnAwake": true}. A clip path that
    /// holds nothing leaves no clip.
    void Configure(const nlohmann::json& values) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _playOnAwake = true;
    AudioDevice::VoiceId _voice = 0;
};
