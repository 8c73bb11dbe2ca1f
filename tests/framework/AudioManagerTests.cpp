// The audio manager on the headless engine: nothing is heard, but the silent audio device logs
// every request, so what would have sounded, on which voice and at what volume, is observable.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SingletonReset.h"
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/PreferenceStore.h"
#include "framework/AudioManager.h"

namespace {

// Drives the audio manager through effects, music, volumes and failed loads, and judges it by the
// requests that reach the silent device. The fixture clears stored preferences and the device
// first; a test then calls Installed(), which swaps the clip loader for one that makes clips in
// memory and counts calls. After that, tests read the Play requests in order, together with the
// load counts and the log. Settings that the manager must find at installation have to be stored
// before Installed() is called.
class AudioManagerTest : public SingletonReset {
protected:
    AudioManagerTest() {
        PreferenceStore::CloseCurrent();
        AudioDevice::Reset();
    }
    /// Installed with clips made in code, named by their paths; `loads` counts the loader's calls.
    AudioManager& Installed() {
        AudioManager& audio = AudioManager::Instance();
        audio.Install();
        // The loader captures the fixture, so it may be called only while the fixture is alive.
        audio.LoadResourceFunc = [this](const std::string& path) -> std::shared_ptr<const AudioClip> {
            // Counted before the check for missing names, so failed loads show up in the count as
            // well.
            ++loads[path];
            if (missing.count(path)) return nullptr;
            return std::make_shared<const AudioClip>(AudioClip{path, ""});
        };
        // Comes after the installation, so that whatever it asked of the device is not mistaken
        // for a request of the test.
        AudioDevice::Current().ClearRequests();
        return audio;
    }
    // Returns every Play since the last clear, not just the newest ones, so the expected counts in
    // a test add up from step to step.
    std::vector<AudioRequest> Plays() const {
        std::vector<AudioRequest> plays;
        for (const AudioRequest& r : AudioDevice::Current().Requests())
            if (r.kind == AudioRequest::Kind::Play) plays.push_back(r);
        return plays;
    }

    std::map<std::string, int> loads;
    // Paths for which the loader returns null. It is consulted on each load, so a test can change
    // it midway.
    std::set<std::string> missing;
};

TEST_F(AudioManagerTest, EffectsStartedInOneFrameSoundOnSeparateSourcesWhichLaterFramesReuse) {
    AudioManager& audio = Installed();
    audio.PlaySE("Sound/click");
    audio.PlaySE("Sound/picked");
    audio.PlaySE("Sound/hint");
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 3u);
    // The set drops duplicates, so a size of 3 proves that no two effects shared a voice.
    std::set<int> voices{plays[0].voice, plays[1].voice, plays[2].voice};
    EXPECT_EQ(voices.size(), 3u);
    EXPECT_EQ(audio.EffectSourceCount(), 3u) << "all three sound together";

    App().Frame();  // the one-shots of the last frame are over
    audio.PlaySE("Sound/click");
    audio.PlaySE("Sound/picked");
    EXPECT_EQ(audio.EffectSourceCount(), 3u) << "quiet sources are reused";
    // Three plays from the first frame plus two from the second; the source count stays at 3
    // because the two find quiet sources.
    EXPECT_EQ(Plays().size(), 5u);
    EXPECT_EQ(loads["Sound/click"], 1) << "a clip is loaded once and kept";
}

TEST_F(AudioManagerTest, AskingForTheMusicAlreadyStartedNeitherRestartsNorResumesIt) {
    AudioManager& audio = Installed();
    audio.PlayBGM("Sound/bgm");
    App().Frame();
    audio.PlayBGM("Sound/bgm");
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_TRUE(audio.MusicSource()->IsPlaying());
    EXPECT_EQ(audio.CurrentMusicName(), "Sound/bgm");

    audio.PauseBGM();
    // The name alone decides: the track is still the current one, so the request is ignored even
    // though nothing is playing.
    audio.PlayBGM("Sound/bgm");
    EXPECT_FALSE(audio.MusicSource()->IsPlaying()) << "paused music stays paused";
    audio.ResumeBGM();
    EXPECT_TRUE(audio.MusicSource()->IsPlaying());
}

TEST_F(AudioManagerTest, AnEmptyNameOrADisabledManagerPlaysNothing) {
    AudioManager& audio = Installed();
    audio.PlaySE("");
    audio.PlayBGM("");
    // Looks at all requests, not only plays: an empty name must not touch the device at all.
    EXPECT_TRUE(AudioDevice::Current().Requests().empty());
    EXPECT_EQ(audio.EffectSourceCount(), 0u);
    EXPECT_TRUE(loads.empty());

    audio.SetIsEnabled(false);
    audio.PlaySE("Sound/click");
    audio.PlayBGM("Sound/bgm");
    // Enabled again before the check, because a queued request would only come out now.
    audio.SetIsEnabled(true);
    EXPECT_TRUE(Plays().empty()) << "requests while disabled are dropped, not queued";
}

TEST_F(AudioManagerTest, EffectsStoredAtVolumeZeroStillPlaySilently) {
    // Stored before Installed() so that the value is already there when the manager is set up.
    PreferenceStore::Current().SetFloat(AudioManager::KEY_SETTING_SE, 0);
    AudioManager& audio = Installed();
    EXPECT_EQ(audio.VolumeSE(), 0);
    EXPECT_EQ(audio.VolumeBGM(), 1) << "the music keeps its default";
    audio.PlaySE("Sound/click");
    auto plays = Plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].volume, 0);

    audio.SetVolumeSE(1);
    // The fallback of -1 differs from the expected 1, so a key that was never written cannot pass.
    EXPECT_EQ(PreferenceStore::Current().GetFloat(AudioManager::KEY_SETTING_SE, -1), 1) << "stored at once";
}

TEST_F(AudioManagerTest, AMissingClipFailsEachTimeItIsAskedForAndIsLoggedOnce) {
    missing.insert("Sound/nochoose");
    AudioManager& audio = Installed();
    try {
        audio.PlaySE("Sound/nochoose");
        // Reached only if PlaySE did not throw; FAIL() also leaves the test.
        FAIL() << "no error";
    } catch (const AudioLoadError& e) {
        EXPECT_EQ(std::string(e.what()), std::string(AudioManager::LOAD_ERROR) + "Sound/nochoose");
    }
    // Same failure as above, reported as false and not as an exception. With the first PlaySE this
    // makes three loads but a single log line.
    EXPECT_FALSE(audio.TryPlaySE("Sound/nochoose"));
    EXPECT_FALSE(audio.TryPlaySE("Sound/nochoose"));
    EXPECT_EQ(loads["Sound/nochoose"], 3) << "nothing is remembered for the name: each request tries again";
    EXPECT_EQ(log.Count(LogLevel::Error, "Sound/nochoose"), 1);
    EXPECT_TRUE(Plays().empty());

    // From here the loader finds the clip, so the next request succeeds because the earlier
    // failures were not cached.
    missing.clear();
    EXPECT_TRUE(audio.TryPlaySE("Sound/nochoose"));
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(AudioManagerTest, ALoopingEffectIsNotStartedTwiceAndStopsByName) {
    AudioManager& audio = Installed();
    audio.PlaySE("Sound/gang", true);
    App().Frame();
    audio.PlaySE("Sound/gang", true);
    // A one-shot of the same name is dropped too while its loop is sounding, so the count stays at
    // one Play.
    audio.PlaySE("Sound/gang");
    EXPECT_EQ(Plays().size(), 1u);
    // The pointer is used again after StopSE: stopping ends the sound and the lookup by name, but
    // the source itself lives on.
    AudioSource* loop = audio.LoopingSource("Sound/gang");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->IsPlaying());
    audio.StopSE("Sound/gang");
    EXPECT_FALSE(loop->IsPlaying());
    EXPECT_EQ(audio.LoopingSource("Sound/gang"), nullptr);
    audio.PlaySE("Sound/gang");
    EXPECT_EQ(Plays().size(), 2u);
}

}  // namespace
