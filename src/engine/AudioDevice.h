// The process-wide sound output that audio sources play through. This base class is itself the
// silent device the headless engine uses: it keeps the voices' state and a log of every request,
// so tests can see what would have sounded. The SDL backend derives from it and really mixes.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/AudioClip.h"

/// One thing asked of the device, in the order asked.
struct AudioRequest {
    enum class Kind { Play, Stop, Pause, Resume, Volume, Loop };
    Kind kind = Kind::Play;
    int voice = 0;
    std::string clip;      // the clip's name ("click")
    std::string file;      // the clip's file, empty for a clip made in code
    float volume = 1;
    bool loop = false;
    long long frame = 0;   // the engine frame it was asked in (0 with no engine)
};

class AudioDevice {
public:
    /// A voice is one playing of one clip; 0 is no voice.
    using VoiceId = int;

    AudioDevice() = default;
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The installed device; a silent one until a backend installs its own.
    static AudioDevice& Current();
    /// Makes `device` current (nullptr: a fresh silent device) and returns the one it replaces,
    /// already stopped.
    static std::unique_ptr<AudioDevice> Install(std::unique_ptr<AudioDevice> device);
    /// A fresh silent device, as at process start (between tests).
    static void Reset() { Install(nullptr); }

    /// Starts the clip from its beginning; returns the new voice (0 when the device refused it).
    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    /// Takes effect from the next Play on a device that cannot change a sounding voice.
    void SetLoop(VoiceId voice, bool loop);
    /// Sounding now: started, not stopped, not paused and not run out.
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    /// Holds every voice while the application is paused, and lets them go on again; voices
    /// paused one by one stay paused.
    void Suspend(bool suspended);
    bool Suspended() const { return _suspended; }

    /// False for a device that really makes sound.
    virtual bool IsSilent() const { return true; }

    const std::deque<AudioRequest>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }
    /// Requests made since the device was created, including those the bounded log let go.
    std::size_t RequestCount() const { return _requestCount; }
    /// Voices started and not yet stopped or run out.
    int LiveVoices() const;

    /// The log keeps the most recent requests only, so a long game does not grow it without end.
    static constexpr std::size_t MAX_LOGGED_REQUESTS = 4096;

protected:
    // What a backend does with a request that has already been logged. The silent device does
    // nothing; voice bookkeeping stays in this class.
    virtual bool StartVoice(VoiceId /*voice*/, const AudioClip& /*clip*/, float /*volume*/, bool /*loop*/) { return true; }
    virtual void StopVoice(VoiceId /*voice*/) {}
    virtual void PauseVoice(VoiceId /*voice*/) {}
    virtual void ResumeVoice(VoiceId /*voice*/) {}
    virtual void ChangeVolume(VoiceId /*voice*/, float /*volume*/) {}
    /// Whether a started, unpaused voice still sounds. Silently, a one-shot lasts until the end
    /// of the frame it started in (so two sounds started in one frame overlap); a loop lasts until
    /// it is stopped.
    virtual bool VoiceSounding(VoiceId voice) const;
    virtual void SuspendAll(bool /*suspended*/) {}

    /// Stops every voice (a backend calls it before it closes its output).
    void StopAll();

private:
    struct Voice {
        std::string clip;
        bool loop = false;
        bool paused = false;
        long long startFrame = 0;
    };
    void Record(AudioRequest::Kind kind, VoiceId voice, const std::string& clip, const std::string& file, float volume,
                bool loop);
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);

    std::map<VoiceId, Voice> _voices;
    VoiceId _nextVoice = 1;
    bool _suspended = false;
    std::deque<AudioRequest> _requests;
    std::size_t _requestCount = 0;
};
