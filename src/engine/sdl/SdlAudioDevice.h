// The audio device that really sounds: SDL_mixer, one mixer channel per voice, clips decoded once
// and kept. Open() gives none when the machine has no sound device; the game then stays on the
// silent device, and says so in one log line.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"

struct Mix_Chunk;

class SdlAudioDevice : public AudioDevice {
public:
    /// The mixer opened on the default output, or nullptr (and one log line) when there is none.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    bool IsSilent() const override { return false; }
    /// Mixer channels allocated so far (grows when every channel is busy).
    int Channels() const { return static_cast<int>(_channelVoice.size()); }

protected:
    bool StartVoice(VoiceId voice, const AudioClip& clip, float volume, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void PauseVoice(VoiceId voice) override;
    void ResumeVoice(VoiceId voice) override;
    void ChangeVolume(VoiceId voice, float volume) override;
    bool VoiceSounding(VoiceId voice) const override;
    void SuspendAll(bool suspended) override;

private:
    SdlAudioDevice();
    Mix_Chunk* Load(const AudioClip& clip);
    int ChannelOf(VoiceId voice) const;

    std::map<std::string, Mix_Chunk*> _chunks;  // by file
    std::map<std::string, bool> _unreadable;     // files that failed, reported once
    std::map<VoiceId, int> _voiceChannel;
    std::vector<VoiceId> _channelVoice;          // the voice each channel last started
};
