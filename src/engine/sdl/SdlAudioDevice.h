// The audio device that really sounds: SDL_mixer, one mixer channel per voice, short clips decoded
// on first use and kept. A long clip (the background music) plays from its file through the
// mixer's music stream instead, so its samples are never held in memory; a second long clip while
// the stream is busy is decoded like a short one. Open() gives none when the machine has no sound
// device; the game then stays on the silent device, and says so in one log line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"

struct Mix_Chunk;
struct _Mix_Music;

class SdlAudioDevice : public AudioDevice {
public:
    /// The mixer opened on the default output, or nullptr (and one log line) when there is none.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    bool IsSilent() const override { return false; }
    /// Mixer channels allocated so far (grows when every channel is busy).
    int Channels() const { return static_cast<int>(_channelVoice.size()); }
    /// Whether the voice plays from its file through the music stream.
    bool Streams(VoiceId voice) const { return voice != 0 && voice == _streamVoice; }
    /// A clip file at least this large streams; smaller ones are decoded whole. An Ogg Vorbis file
    /// holds about ten times the sound per byte (the browser build's), so its bar is an eighth.
    static constexpr std::uintmax_t STREAM_BYTES = 512 * 1024;
    static constexpr std::uintmax_t STREAM_BYTES_VORBIS = STREAM_BYTES / 8;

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
    /// Starts the clip on the music stream; false when it is not long, the stream is busy or the
    /// file does not open as a stream.
    bool StartStream(VoiceId voice, const AudioClip& clip, float volume, bool loop);
    int ChannelOf(VoiceId voice) const;

    std::map<std::string, Mix_Chunk*> _chunks;  // by file
    std::map<std::string, bool> _unreadable;     // files that failed, reported once
    std::map<VoiceId, int> _voiceChannel;
    std::vector<VoiceId> _channelVoice;          // the voice each channel last started
    std::map<std::string, _Mix_Music*> _streams; // opened long clips, by file
    VoiceId _streamVoice = 0;                    // the voice on the music stream
};
