/*
 * Plays sound effects and music through audio sources added to its own node. Effects share a stack
 * of sources that grows on demand, while music and the solo effect each have a source of their
 * own. Clips are fetched by name through LoadResourceFunc and cached; a failed load throws
 * AudioLoadError, which TryPlaySE turns into a logged false. Looping effects are also recorded by
 * name, which is how StopSE finds them. Install must run before anything is played, and Uninstall
 * destroys the sources again.
 */
#include "framework/AudioManager.h"

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/Scene.h"

// Resets the bookkeeping but keeps a solo or music source that is still alive, so a repeated call
// does not add a second one.
void AudioManager::Install() {
    _isEnabled = true;
    _tempList.clear();
    _audios.clear();
    _soundAvalibleList.clear();
    _soundLoopPlayingDict.clear();
    _reportedMissing.clear();

    // The single-shot source first, then the music; neither starts by itself.
    if (!_soloAudioSource.Live()) {
        AudioSource* solo = GetNode().AddComponent<AudioSource>();
        solo->SetPlayOnAwake(false);
        _soloAudioSource = solo;
    }
    if (!_audioBGM.Live()) {
        AudioSource* music = GetNode().AddComponent<AudioSource>();
        music->SetPlayOnAwake(false);
        _audioBGM = music;
    }

    PreferenceStore& prefs = PreferenceStore::Current();
    // Setting the volume also stores it, so the default ends up in the preferences on the first
    // run; the effect volume below is handled alike.
    SetVolumeBGM(prefs.GetFloat(KEY_SETTING_BGM, DEFAULT_VOLUME));
    _sevol = prefs.GetFloat(KEY_SETTING_SE, DEFAULT_VOLUME);
    prefs.SetFloat(KEY_SETTING_SE, _sevol);
    if (AudioSource* solo = _soloAudioSource.Live()) solo->SetVolume(_sevol);
}

void AudioManager::Uninstall() {
    LoadResourceFunc = nullptr;
    // Has to come before the lists are cleared, since it finds the sources through them.
    StopAllSE();
    _soundLoopPlayingDict.clear();
    Scene& scene = GetNode().GetScene();
    for (auto& source : _soundAvalibleList)
        if (AudioSource* s = source.Live()) scene.Destroy(s);
    _soundAvalibleList.clear();
    for (Ref<AudioSource>* own : {&_audioBGM, &_soloAudioSource}) {
        if (AudioSource* s = own->Live()) scene.Destroy(s);
        own->Reset();
    }
    _tempList.clear();
    _audios.clear();
    _reportedMissing.clear();
}

// The solo source changes at once. Sources on the effect stack take the new value when PlaySE next
// uses them.
void AudioManager::SetVolumeSE(float value) {
    _sevol = value;
    PreferenceStore::Current().SetFloat(KEY_SETTING_SE, value);
    if (AudioSource* solo = _soloAudioSource.Live()) solo->SetVolume(value);
}

void AudioManager::SetVolumeBGM(float value) {
    _bgmvol = value;
    PreferenceStore::Current().SetFloat(KEY_SETTING_BGM, value);
    if (AudioSource* music = _audioBGM.Live()) music->SetVolume(value);
}

// A clip is cached only after a successful load, so a missing one is asked for again on the next
// call. Without a LoadResourceFunc, names not yet cached throw.
void AudioManager::LoadAudio(const std::string& name) {
    if (_audios.count(name)) return;
    std::shared_ptr<const AudioClip> clip = LoadResourceFunc ? LoadResourceFunc(name) : nullptr;
    if (!clip) throw AudioLoadError(LOAD_ERROR + name);
    _audios.emplace(name, std::move(clip));
}

std::shared_ptr<const AudioClip> AudioManager::GetSE(const std::string& name) {
    LoadAudio(name);
    return _audios.at(name);
}

std::shared_ptr<const AudioClip> AudioManager::GetBGM(const std::string& name) { return GetSE(name); }

// The source goes on top of the stack at once, even though the caller is about to use it.
AudioSource* AudioManager::NewSource() {
    AudioSource* source = GetNode().AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    _soundAvalibleList.emplace_back(source);
    return source;
}

// With isParallel the effect gets a quiet or new source and leaves other sounds alone; otherwise
// it takes the top source and cuts off what that was playing. A name already recorded as looping
// is ignored, so a loop is not doubled.
void AudioManager::PlaySE(const std::string& name, bool loop, bool isParallel, float volumeRate) {
    if (name.empty() || !_isEnabled || _soundLoopPlayingDict.count(name)) return;

    AudioSource* chosen = nullptr;
    // With fewer than two sources there is no search: a parallel effect gets a new source even if
    // the single one is quiet.
    if (isParallel && _soundAvalibleList.size() > 1) {
        // Off the stack one by one until a quiet source turns up; all go back in the order taken.
        _tempList.clear();
        // For a stack A, B, C with C on top and playing and B quiet, C and B are taken and put
        // back, leaving A, C, B with the chosen B on top.
        while (!_soundAvalibleList.empty()) {
            Ref<AudioSource> top = _soundAvalibleList.back();
            _soundAvalibleList.pop_back();
            _tempList.push_back(top);
            if (AudioSource* s = top.Live(); s && !s->IsPlaying()) {
                chosen = s;
                break;
            }
        }
        for (auto& taken : _tempList) _soundAvalibleList.push_back(taken);
        _tempList.clear();
        if (!chosen) chosen = NewSource();
    } else if (isParallel) {
        chosen = NewSource();
    } else {
        if (_soundAvalibleList.empty()) NewSource();
        chosen = _soundAvalibleList.back().Live();
        if (chosen) chosen->Stop();
    }
    if (!chosen) return;  // the source has been destroyed under us

    chosen->SetPlayOnAwake(false);
    // May throw. By now the stack is whole again and no loop has been recorded, so a failed load
    // leaves the lists consistent.
    chosen->SetClip(GetSE(name));
    // The loop flag goes on before Play: a backend cannot change a voice that already sounds.
    chosen->SetVolume(_sevol * volumeRate);
    chosen->SetLoop(loop);
    chosen->Play();
    if (loop) _soundLoopPlayingDict[name] = chosen;
}

// True means only that no load failed: an empty name, a disabled manager or an effect already
// looping also gives true. Other exceptions pass through.
bool AudioManager::TryPlaySE(const std::string& name) {
    try {
        PlaySE(name);
        return true;
    } catch (const AudioLoadError& e) {
        // Once per name: a missing sound must not flood the log at every tap.
        if (_reportedMissing.insert(name).second) Log::Error(e.what());
        return false;
    }
}

// Stops looping effects only; a single effect is not recorded by name and plays to its end unless
// its source is reused or StopAllSE is called.
void AudioManager::StopSE(const std::string& name) {
    auto it = _soundLoopPlayingDict.find(name);
    if (it == _soundLoopPlayingDict.end()) return;
    // Copied before the erase, which destroys the map's entry.
    Ref<AudioSource> source = it->second;
    _soundLoopPlayingDict.erase(it);
    AudioSource* s = source.Live();
    if (!s) return;
    s->Stop();
    // Every effect source stays on the stack from its creation; it is back for reuse now that it
    // is quiet, without a second entry.
    bool listed = false;
    for (auto& r : _soundAvalibleList) listed = listed || r.Get() == s;
    if (!listed) _soundAvalibleList.emplace_back(s);
}

void AudioManager::StopAllSE() {
    // The names are copied first because StopSE erases from the map, which would break a loop
    // running over it.
    std::vector<std::string> looping;
    for (auto& [name, source] : _soundLoopPlayingDict) looping.push_back(name);
    for (auto& name : looping) StopSE(name);
    for (auto& source : _soundAvalibleList)
        if (AudioSource* s = source.Live()) s->Stop();
}

void AudioManager::PlayBGM(const std::string& name, bool loop) {
    // Asking for the current music again leaves it playing instead of starting it over.
    if (name.empty() || name == currentMusicName || !_isEnabled) return;
    AudioSource* music = _audioBGM.Live();
    if (!music) return;
    // The name is remembered only once its clip is there, so a failed load is tried again.
    std::shared_ptr<const AudioClip> clip = GetBGM(name);
    currentMusicName = name;
    music->SetClip(std::move(clip));
    music->SetVolume(_bgmvol);
    music->SetLoop(loop);
    music->Play();
}

void AudioManager::PauseBGM() {
    if (AudioSource* music = _audioBGM.Live(); music && music->Clip()) music->Pause();
}

void AudioManager::StopBGM() {
    if (AudioSource* music = _audioBGM.Live(); music && music->Clip()) music->Stop();
}

// Does nothing until some music has been given a clip.
void AudioManager::ResumeBGM() {
    if (!_isEnabled) return;
    AudioSource* music = _audioBGM.Live();
    if (!music || !music->Clip()) return;
    // Paused music goes on where it stopped; stopped music starts again.
    if (music->IsPaused()) music->UnPause();
    else music->Play();
}

// While a solo effect sounds, further requests are dropped rather than queued or mixed, so quick
// repeats do not overlap.
void AudioManager::PlaySoloSE(const std::string& name) {
    AudioSource* solo = _soloAudioSource.Live();
    if (!solo || solo->IsPlaying() || !_isEnabled) return;
    solo->SetClip(GetSE(name));
    solo->SetVolume(_sevol);
    solo->SetLoop(false);
    solo->Play();
}

// Null both for a name that is not looping and for one whose source has been destroyed.
AudioSource* AudioManager::LoopingSource(const std::string& name) const {
    auto it = _soundLoopPlayingDict.find(name);
    return it == _soundLoopPlayingDict.end() ? nullptr : it->second.Live();
}
