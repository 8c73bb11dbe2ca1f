// The audio device that really sounds: SDL_mixer, one mixer channel per voice, short clips decoded
// on first use and kept. A long clip (the background music) plays from its file through the
// mixer's music stream instead, so its samples are never held in memory; a second long clip while
// the stream is busy is decoded like a short one. Open() gives none when the machine has no sound
// device; the game then stays on the silent device, and says so in one log line.
//
// OpenLater() keeps the sound off the way to the first frame: the mixer library loads on a thread
// of its own meanwhile, and FinishOpening (called once the first frame is on screen) opens the
// output. Sounds asked for before then wait and start as it opens; when it cannot open, the device
// goes on as the silent one.
//
// A quiet game costs no sound thread: once nothing has sounded for REST_SECONDS the output closes
// (RestWhenQuiet, asked by the loop before it sleeps), and the next sound opens it again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioDevice.h"

struct Mix_Chunk;
struct _Mix_Music;
struct MixerLibrary;
struct SDL_Thread;

class SdlAudioDevice : public AudioDevice {
public:
    /// The mixer opened on the default output, or nullptr (and one log line) when there is none.
    static std::unique_ptr<SdlAudioDevice> Open();
    /// A device that opens the mixer later: its library (`library`, SDL_mixer's by default) loads
    /// on a thread of its own from now on, and FinishOpening opens the output.
    static std::unique_ptr<SdlAudioDevice> OpenLater(const std::string& library = "");
    ~SdlAudioDevice() override;

    /// Opens the output on the loaded library (waiting for the load if it has not finished) and
    /// starts the sounds asked for meanwhile; when either fails, says so once and stays silent.
    /// Does nothing after the first call. Call it on the thread that drives SDL.
    void FinishOpening();
    /// Whether the output is open (false while it waits, while it rests, and once it has failed).
    bool IsOpen() const { return _state == State::Open; }
    /// Whether the output is closed for quiet, to open again with the next sound.
    bool IsResting() const { return _state == State::Resting; }

    /// Closes the output when nothing (not even a paused voice) has sounded since REST_SECONDS
    /// before `now`, a steady clock in seconds. Returns the seconds until it next wants asking:
    /// infinity while something sounds, or once the output is closed.
    double RestWhenQuiet(double now);
    static constexpr double REST_SECONDS = 3;
    /// Sample frames mixed at a time: a sound starts at most this long after it is asked for
    /// (46 ms), and the sound thread wakes about 22 times a second while the output is open.
    static constexpr int CHUNK_FRAMES = 2048;

    bool IsSilent() const override { return _state == State::Silent; }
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
    enum class State { Waiting, Open, Resting, Silent };
    SdlAudioDevice() = default;
    /// Opens the output on the library; false (and one warning) when there is none.
    bool OpenOutput(std::shared_ptr<const MixerLibrary> mix, const std::string& loadError);
    void WaitForLoading();
    /// Opens the mixer's output in the game's form; false (SDL_GetError says why) when it cannot.
    bool OpenMixer() const;
    /// Opens the output again after a rest; false (and the device silent) when it cannot.
    bool Wake();
    /// Frees every decoded clip and opened stream.
    void ForgetDecoded();
    /// Sample rate, sample format and channels of the open output, as the mixer reports them.
    struct OutputForm {
        int rate = 0, channels = 0;
        unsigned sampleFormat = 0;
        bool operator==(const OutputForm&) const = default;
    };
    OutputForm OpenForm() const;
    bool StartNow(VoiceId voice, const AudioClip& clip, float volume, bool loop);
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

    State _state = State::Waiting;
    std::shared_ptr<const MixerLibrary> _mix;
    OutputForm _form;         // the output's, which the decoded clips and opened streams are in
    double _quietSince = -1;  // when the output was first seen with nothing sounding
    // While waiting: the library loading, and the sounds asked for, in order.
    SDL_Thread* _loading = nullptr;  // an SDL thread, so SDL's per-thread state goes with it
    std::string _library;
    std::shared_ptr<const MixerLibrary> _loaded;
    std::string _loadError;
    struct Waiting {
        VoiceId voice;
        AudioClip clip;
        float volume;
        bool loop;
        bool paused;
    };
    std::vector<Waiting> _waiting;
    Waiting* FindWaiting(VoiceId voice);
};
