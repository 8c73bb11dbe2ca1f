// Plays the game's sound effects and its background music on the engine's audio sources. Clips are
// named by resource paths ("Sound/click"), loaded once through the loader the shell hands over and
// kept; effects play on a growing set of sources so several can sound at once. The effect and music
// volumes are player settings kept in the preference store.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Object.h"
#include "framework/IManager.h"
#include "framework/SingletonMono.h"

/// A sound whose clip cannot be loaded (no loader set, or nothing stored under its path).
class AudioLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AudioManager : public VantorFramework::Base::SingletonMono<AudioManager>, public VantorFramework::Base::IManager {
public:
    // Float settings in the preference store; the settings screens switch them between 1 and 0.
    static constexpr const char* KEY_SETTING_SE = "Setting_SE";
    static constexpr const char* KEY_SETTING_BGM = "Setting_BGM";
    static constexpr float DEFAULT_VOLUME = 1;
    /// The start of the error of a clip that cannot be loaded; the sound's path follows it.
    static constexpr const char* LOAD_ERROR = "未指定音频文件加载方法或音频文件路径指定错误 ==>";

    using ClipLoader = std::function<std::shared_ptr<const AudioClip>(const std::string& path)>;

    /// Loads the clip stored under a path (none when nothing is there). Set by the shell after Install.
    ClipLoader LoadResourceFunc;

    void Install() override;
    void Uninstall() override;

    /// When false nothing new is played; requests are dropped, not queued.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }

    float VolumeSE() const { return _sevol; }
    /// Stored at once and applied to the single-shot source; effects already sounding keep theirs.
    void SetVolumeSE(float value);
    float VolumeBGM() const { return _bgmvol; }
    /// Stored at once and applied to the music at once.
    void SetVolumeBGM(float value);
    void OnSEValumeChange(float value) { SetVolumeSE(value); }
    void OnBGMValumeChange(float value) { SetVolumeBGM(value); }

    /// Loads and keeps the clip of `name` unless it is kept already; throws AudioLoadError when
    /// there is no clip, remembering nothing, so the next request tries again.
    void LoadAudio(const std::string& name);
    std::shared_ptr<const AudioClip> GetSE(const std::string& name);
    std::shared_ptr<const AudioClip> GetBGM(const std::string& name);

    /// Plays an effect on a free source (a new one when all are busy). Nothing for an empty name,
    /// while disabled, or while the same name loops. A clip that cannot be loaded throws.
    void PlaySE(const std::string& name, bool loop = false, bool isParallel = true, float volumeRate = 1);
    /// PlaySE for code that must go on without the sound (the board in the middle of a match):
    /// a clip that cannot be loaded is logged the first time its name fails and the game plays
    /// on silently. Returns whether nothing failed.
    bool TryPlaySE(const std::string& name);
    void StopSE(const std::string& name);
    void StopAllSE();

    /// Starts the music unless it is the music already started: asking again neither restarts
    /// nor resumes it.
    void PlayBGM(const std::string& name, bool loop = true);
    void PauseBGM();
    void StopBGM();
    void ResumeBGM();
    /// One effect at a time on its own source: nothing while that source still sounds.
    void PlaySoloSE(const std::string& name);

    const std::string& CurrentMusicName() const { return currentMusicName; }
    /// Effect sources created so far (they are reused, never destroyed while the game runs).
    std::size_t EffectSourceCount() const { return _soundAvalibleList.size(); }
    AudioSource* MusicSource() const { return _audioBGM.Live(); }
    AudioSource* SoloSource() const { return _soloAudioSource.Live(); }
    /// The source an effect loops on, or nullptr.
    AudioSource* LoopingSource(const std::string& name) const;

private:
    AudioSource* NewSource();

    bool _isEnabled = false;
    float _sevol = DEFAULT_VOLUME;
    float _bgmvol = DEFAULT_VOLUME;
    std::vector<Ref<AudioSource>> _tempList;
    Ref<AudioSource> _audioBGM;
    Ref<AudioSource> _soloAudioSource;
    std::vector<Ref<AudioSource>> _soundAvalibleList;  // a stack: the top is the back
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> _audios;
    std::unordered_map<std::string, Ref<AudioSource>> _soundLoopPlayingDict;
    std::string currentMusicName;
    std::set<std::string> _reportedMissing;  // names whose failure has been logged once
};
