// Audio sources over the silent device (every request observable) and over SDL_mixer on SDL's
// dummy output: what is asked, how long a sound counts as playing, pausing, stopping on disable,
// the long music streamed from its file, the fall back to silence when there is no sound device,
// the mixer opened after the first frame (sounds asked for meanwhile wait for it), and the
// browser's Ogg Vorbis sounds against the WAVs they are made from.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include "EngineTest.h"
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/Resources.h"
#include "engine/sdl/SdlAudioDevice.h"

namespace {
using Kind = AudioRequest::Kind;

// Every test starts and ends with the global audio device reset, so the request log is empty and
// no voice is left from the test before. After the reset the current device is the silent one,
// which is why the tests that use this fixture directly need no sound hardware.
class AudioTest : public EngineTest {
protected:
    AudioTest() { AudioDevice::Reset(); }
    // This body runs before the destructor of EngineTest, so the device is reset while the base
    // fixture still stands. Resources are reset as well because tests add roots and clips to that
    // shared state.
    ~AudioTest() override {
        AudioDevice::Reset();
        Resources::Reset();
    }
    // Each call creates a new node, so two calls give two independent sources with voices of their
    // own. The default name is for tests that need just one.
    AudioSource& Source(const std::string& name = "Speaker") {
        return *GetScene().CreateNode(name)->AddComponent<AudioSource>();
    }
    // The path is made up from the name and nothing is read here. That is enough for the silent
    // device, which only records the request; tests that need real sound use Resources::LoadClip
    // instead.
    static std::shared_ptr<const AudioClip> Clip(const std::string& name) {
        return std::make_shared<const AudioClip>(AudioClip{name, "/sounds/" + name + ".wav"});
    }
    // Current() is asked on every call, so the log is that of whichever device is installed at
    // that moment.
    static const std::deque<AudioRequest>& Requests() { return AudioDevice::Current().Requests(); }
};
}  // namespace

TEST_F(AudioTest, PlayIsRecordedWithItsClipVolumeAndLoop) {
    AudioSource& source = Source();
    source.SetClip(Clip("click"));
    source.SetVolume(0.5f);
    source.Play();
    // Exactly one request: setting the clip and the volume before Play asks nothing of the device,
    // and the volume travels with the Play itself. The ASSERT also keeps back() from being called
    // on an empty deque.
    ASSERT_EQ(Requests().size(), 1u);
    const AudioRequest& r = Requests().back();
    EXPECT_EQ(r.kind, Kind::Play);
    EXPECT_EQ(r.clip, "click");
    EXPECT_EQ(r.file, "/sounds/click.wav");
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    EXPECT_FALSE(r.loop);
    EXPECT_EQ(r.voice, source.Voice());
    EXPECT_EQ(r.frame, App().GetEngine().GetTime().frameCount);
}

TEST_F(AudioTest, SilentOneShotLastsUntilTheEndOfItsFrame) {
    AudioSource& a = Source("A");
    AudioSource& b = Source("B");
    a.SetClip(Clip("picked"));
    b.SetClip(Clip("combo1"));
    a.Play();
    b.Play();
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(b.IsPlaying()) << "two sounds of one frame overlap";
    EXPECT_NE(a.Voice(), b.Voice());
    // The silent device has nothing to listen to the end of, so a sound that does not loop counts
    // as playing until its frame is over. One frame therefore ends both voices.
    App().Frame();
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
    EXPECT_EQ(AudioDevice::Current().LiveVoices(), 0);
}

TEST_F(AudioTest, LoopPlaysUntilStopped) {
    AudioSource& music = Source();
    music.SetClip(Clip("bgm"));
    music.SetLoop(true);
    music.Play();
    // Half a second is many frames, and a single one would have ended a sound that does not loop.
    App().Step(0.5);
    EXPECT_TRUE(music.IsPlaying());
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(Requests().back().kind, Kind::Stop);
    EXPECT_EQ(Requests().back().clip, "bgm");
}

TEST_F(AudioTest, PlayAgainRestartsOnANewVoice) {
    AudioSource& music = Source();
    music.SetClip(Clip("bgm"));
    music.SetLoop(true);
    music.Play();
    int first = music.Voice();
    music.Play();
    EXPECT_NE(music.Voice(), first);
    // The three are Play, Stop of the first voice, then Play on the new one. The old voice is
    // stopped before the new one starts, so a source never holds two and one live voice remains.
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[1].kind, Kind::Stop);
    EXPECT_EQ(Requests()[1].voice, first);
    EXPECT_EQ(AudioDevice::Current().LiveVoices(), 1);
}

TEST_F(AudioTest, PauseHoldsTheSoundAndUnPauseLetsItGoOn) {
    AudioSource& music = Source();
    music.SetClip(Clip("bgm"));
    music.SetLoop(true);
    music.Play();
    music.Pause();
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(music.IsPaused());
    // Frames pass while the sound is held, to show that a paused voice is not cleaned up as a
    // finished one.
    App().Step(0.2);
    music.UnPause();
    EXPECT_TRUE(music.IsPlaying());
    std::vector<Kind> kinds;
    for (const AudioRequest& r : Requests()) kinds.push_back(r.kind);
    // The whole sequence is compared: going on is a Resume of the same voice rather than a second
    // Play, and the frames in between add no request.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume}));
}

TEST_F(AudioTest, VolumeReachesTheSoundingVoiceAndIsKeptInRange) {
    AudioSource& music = Source();
    music.SetClip(Clip("bgm"));
    music.SetLoop(true);
    music.Play();
    music.SetVolume(0.2f);
    EXPECT_EQ(Requests().back().kind, Kind::Volume);
    EXPECT_FLOAT_EQ(Requests().back().volume, 0.2f);
    // Values set from code are clamped to 0..1, so 3 becomes 1 and -1 becomes 0. Configure is
    // stricter and throws on a volume of 2.
    music.SetVolume(3);
    EXPECT_FLOAT_EQ(music.Volume(), 1);
    music.SetVolume(-1);
    EXPECT_FLOAT_EQ(music.Volume(), 0);
}

TEST_F(AudioTest, DeactivatingTheNodeStopsTheSound) {
    AudioSource& music = Source();
    // With play on awake off, enabling the node again below gives the source no reason of its own
    // to start, so any sound then would be the stopped one coming back.
    music.SetPlayOnAwake(false);
    music.SetClip(Clip("bgm"));
    music.SetLoop(true);
    music.Play();
    music.GetNode().SetActive(false);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(Requests().back().kind, Kind::Stop);
    music.GetNode().SetActive(true);
    EXPECT_FALSE(music.IsPlaying()) << "not playing by itself when enabled";
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipATemplateGives) {
    Resources::RegisterClip("Sound/bgm", Clip("bgm"));
    AudioSource* source = nullptr;
    // Play is not called anywhere in this test. The source gets its clip, loop and volume inside
    // the build callback, and is already sounding when CreateBuilt returns. The clip has to be
    // registered first, since Configure looks it up by its path.
    GetScene().CreateBuilt("Music", nullptr, [&](Node& node) {
        source = node.AddComponent<AudioSource>();
        source->Configure(nlohmann::json{{"clip", "Sound/bgm"}, {"loop", true}, {"volume", 0.7}});
    });
    ASSERT_TRUE(source->Clip());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(Requests().back().loop);
    EXPECT_FLOAT_EQ(Requests().back().volume, 0.7f);
}

// A volume out of range and a key the source does not take both throw, while a clip path that
// leads nowhere is tolerated and only leaves the source without a clip.
TEST_F(AudioTest, TemplateValuesAreChecked) {
    AudioSource& source = Source();
    EXPECT_THROW(source.Configure(nlohmann::json{{"volume", 2}}), std::invalid_argument);
    EXPECT_THROW(source.Configure(nlohmann::json{{"pitch", 1}}), std::invalid_argument);
    source.Configure(nlohmann::json{{"clip", "Sound/none"}});
    EXPECT_FALSE(source.Clip()) << "a path that holds nothing leaves no clip";
}

TEST_F(AudioTest, NothingIsAskedWithoutAClipAndANewClipStopsTheOldOne) {
    AudioSource& source = Source();
    source.Play();
    EXPECT_TRUE(Requests().empty());
    source.SetClip(Clip("bgm"));
    source.SetLoop(true);
    source.Play();
    // Changing the clip stops the voice that is sounding but does not start the new clip: the last
    // request is the Stop, and a further Play would be needed.
    source.SetClip(Clip("win"));
    EXPECT_EQ(Requests().back().kind, Kind::Stop);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, RequestLogKeepsTheMostRecent) {
    AudioSource& source = Source();
    source.SetClip(Clip("click"));
    // Ten plays more than the log can hold. RequestCount goes on counting what has been dropped,
    // while Requests keeps its fixed size by letting the oldest go, so the newest Play is still at
    // the back.
    const std::size_t plays = AudioDevice::MAX_LOGGED_REQUESTS + 10;
    for (std::size_t i = 0; i < plays; ++i) source.Play();
    // Each Play after the first also stops the voice before it.
    EXPECT_EQ(AudioDevice::Current().RequestCount(), 2 * plays - 1);
    EXPECT_EQ(Requests().size(), AudioDevice::MAX_LOGGED_REQUESTS);
    EXPECT_EQ(Requests().back().voice, source.Voice());
}

// -- SDL_mixer on SDL's dummy output ------------------------------------------------------------

namespace {
// Puts a real SDL_mixer device in place of the silent one. The base constructor has already done
// its reset, so the install is not undone. If the device cannot be opened _device stays null, and
// since a constructor cannot use ASSERT, each test checks the pointer first.
class MixerTest : public AudioTest {
protected:
    MixerTest() {
        // SDL reads the driver name when its audio starts, so the hint has to come before Open.
        // Override priority makes it win over an SDL_AUDIODRIVER set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        auto device = SdlAudioDevice::Open();
        if (!device) return;
        // The plain pointer is taken before ownership moves to AudioDevice. It is valid only until
        // the next Reset or Install.
        _device = device.get();
        AudioDevice::Install(std::move(device));
        Resources::AddRoot(PAGODA_MEDIA_DIR);
    }
    SdlAudioDevice* _device = nullptr;
};
}  // namespace

TEST_F(MixerTest, AGeneratedClipSoundsUntilItEnds) {
    ASSERT_NE(_device, nullptr);
    EXPECT_FALSE(_device->IsSilent());
    AudioSource& source = Source();
    source.SetClip(Resources::LoadClip("Sound/click"));
    ASSERT_TRUE(source.Clip());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // The click is a fraction of a second; wait for the mixer to finish it.
    for (int i = 0; i < 300 && source.IsPlaying(); ++i) SDL_Delay(10);
    // The wait above gives up after 300 turns of 10 ms, about 3 seconds, so a sound that never
    // ends fails here instead of hanging the run.
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(MixerTest, SuspendHoldsEverythingAndKeepsPausedVoicesPaused) {
    ASSERT_NE(_device, nullptr);
    AudioSource& music = Source("Music");
    AudioSource& rain = Source("Rain");
    AudioSource& birds = Source("Birds");
    music.SetClip(Resources::LoadClip("Sound/bgm"));
    rain.SetClip(Resources::LoadClip("Sound/click"));
    birds.SetClip(Resources::LoadClip("Sound/click"));
    for (AudioSource* s : {&music, &rain, &birds}) {
        // Looping keeps the short click from ending by itself, which would upset the channel
        // counts below.
        s->SetLoop(true);
        s->Play();
    }
    ASSERT_TRUE(_device->Streams(music.Voice()));
    rain.Pause();
    // Mix_Paused(-1) counts paused channels, and the streamed music is not on a channel, so it has
    // to be asked about through Mix_PausedMusic. Here the 1 is the rain; under the suspension it
    // becomes 2, rain and birds, and afterwards it must fall back to 1.
    EXPECT_EQ(Mix_Paused(-1), 1);
    AudioDevice::Current().Suspend(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_EQ(Mix_PausedMusic(), 1) << "the streamed music is held too";
    AudioDevice::Current().Suspend(false);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the voice paused by its source stays paused";
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(birds.IsPlaying());
    EXPECT_TRUE(rain.IsPaused());

    // Held while the stream was paused by its own source, it stays paused after the suspension.
    music.Pause();
    AudioDevice::Current().Suspend(true);
    AudioDevice::Current().Suspend(false);
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music.UnPause();
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(MixerTest, TheLongMusicStreamsFromItsFileAndShortSoundsAreDecoded) {
    ASSERT_NE(_device, nullptr);
    struct Case {
        const char* clip;
        bool streams;
    };
    // The browser's Ogg Vorbis sounds too: the music there is a tenth of the WAV's size.
    Resources::AddRoot(std::string(PAGODA_WEB_SOUND_DIR) + "/..");
    // The web-sound clips are found through the root just added, the parent of the browser's sound
    // folder. The flag says whether the clip is expected on the music stream or decoded into a
    // channel.
    for (const Case& c : {Case{"Sound/bgm", true}, Case{"Sound/click", false}, Case{"Sound/combo1", false},
                          Case{"web-sound/bgm", true}, Case{"web-sound/win", false}}) {
        SCOPED_TRACE(c.clip);
        AudioSource& source = Source(c.clip);
        source.SetClip(Resources::LoadClip(c.clip));
        ASSERT_TRUE(source.Clip());
        source.SetLoop(true);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_EQ(_device->Streams(source.Voice()), c.streams);
        // SDL_mixer's own view must agree with the device's: music plays for a streamed clip and
        // not for a decoded one.
        EXPECT_EQ(Mix_PlayingMusic() != 0, c.streams);
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
        // SDL_mixer plays one music at a time, so each pass must leave the stream free or the next
        // long clip would be decoded instead.
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

TEST_F(MixerTest, TheStreamedMusicTakesVolumeAndASecondLongClipIsDecodedBesideIt) {
    ASSERT_NE(_device, nullptr);
    AudioSource& music = Source("Music");
    AudioSource& other = Source("Other");
    music.SetClip(Resources::LoadClip("Sound/bgm"));
    other.SetClip(Resources::LoadClip("Sound/bgm"));
    music.SetLoop(true);
    other.SetLoop(true);
    music.SetVolume(0.5f);
    music.Play();
    // A volume of -1 only queries. With MIX_MAX_VOLUME at 128, 0.5 gives 64, and the change to
    // 0.25 while it sounds gives 32.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    music.SetVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);

    other.Play();
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_FALSE(_device->Streams(other.Voice())) << "the stream is taken: the second one is decoded";
    EXPECT_TRUE(_device->Streams(music.Voice()));
    other.Stop();
    EXPECT_TRUE(music.IsPlaying()) << "stopping the decoded one leaves the stream alone";

    // Once the stream is free again, the next long clip takes it.
    music.Stop();
    other.Play();
    EXPECT_TRUE(_device->Streams(other.Voice()));
}

TEST_F(MixerTest, AQuietOutputClosesAfterAWhileAndTheNextSoundOpensIt) {
    ASSERT_NE(_device, nullptr);
    const double inf = std::numeric_limits<double>::infinity();
    AudioSource& music = Source("Music");
    AudioSource& click = Source("Click");
    music.SetClip(Resources::LoadClip("Sound/bgm"));
    click.SetClip(Resources::LoadClip("Sound/click"));
    music.SetLoop(true);
    music.Play();
    // RestWhenQuiet takes the current time in seconds and returns how long until it needs to be
    // called again, infinity when there is nothing to wait for. Because the time is passed in, the
    // test can jump ahead without sleeping.
    EXPECT_EQ(_device->RestWhenQuiet(0), inf) << "music sounds";
    music.Pause();
    EXPECT_EQ(_device->RestWhenQuiet(100), inf) << "paused music must be able to go on";
    music.Stop();

    // Quiet from t = 200: asked to come back when the rest is due, then closed.
    EXPECT_DOUBLE_EQ(_device->RestWhenQuiet(200), SdlAudioDevice::REST_SECONDS);
    // One second later one second less is left: the count runs from the first quiet call and is
    // not restarted by asking.
    EXPECT_DOUBLE_EQ(_device->RestWhenQuiet(201), SdlAudioDevice::REST_SECONDS - 1);
    EXPECT_TRUE(_device->IsOpen());
    // The call made when the rest is due is the one that closes the output. It returns infinity,
    // as there is nothing more to wait for.
    EXPECT_EQ(_device->RestWhenQuiet(200 + SdlAudioDevice::REST_SECONDS), inf);
    EXPECT_TRUE(_device->IsResting());
    // Mix_QuerySpec returns 0 when the audio is not open, so this checks the library itself and
    // not only the device's flag.
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "the output is closed";
    EXPECT_FALSE(music.IsPlaying());

    // A sound while resting opens the output again and plays; the music streams again.
    click.Play();
    EXPECT_TRUE(_device->IsOpen());
    EXPECT_TRUE(click.IsPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
    music.Play();
    EXPECT_TRUE(_device->Streams(music.Voice()));
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    // A sound started during the quiet spell starts the count again.
    music.Stop();
    click.Stop();
    EXPECT_DOUBLE_EQ(_device->RestWhenQuiet(300), SdlAudioDevice::REST_SECONDS);
    // The click starts and stops between two calls, so RestWhenQuiet never sees it sounding; the
    // device has to note the play itself. Otherwise the call at 302 would return REST_SECONDS - 2,
    // still counting from 300.
    click.Play();
    click.Stop();
    EXPECT_DOUBLE_EQ(_device->RestWhenQuiet(302), SdlAudioDevice::REST_SECONDS) << "quiet again only from 302";
    EXPECT_TRUE(_device->IsOpen());
}

TEST_F(MixerTest, ManySoundsAtOnceGetMoreChannels) {
    ASSERT_NE(_device, nullptr);
    auto clip = Resources::LoadClip("Sound/bgm");
    std::vector<AudioSource*> sources;
    // Forty loops of one long clip, far above the 8 channels SDL_mixer starts with. Only one of
    // them can have the music stream, so the others must each find a channel.
    for (int i = 0; i < 40; ++i) {
        sources.push_back(&Source("S" + std::to_string(i)));
        sources.back()->SetClip(clip);
        sources.back()->SetLoop(true);
        sources.back()->Play();
    }
    EXPECT_GE(_device->Channels(), 40);
    for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());
}

TEST_F(MixerTest, AClipThatCannotBeReadIsReportedOnceAndNotPlayed) {
    ASSERT_NE(_device, nullptr);
    AudioSource& source = Source();
    // The clip is built by hand with a path in the temporary folder where the test puts no file,
    // so the failure comes when the device tries to read it.
    source.SetClip(std::make_shared<const AudioClip>(AudioClip{"broken", TempDir() + "/broken.wav"}));
    source.Play();
    // The second Play fails on the same file and must not log the error again.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    // A voice of 0 means the source has none.
    EXPECT_EQ(source.Voice(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "broken.wav"), 1);
}

TEST_F(MixerTest, TheBrowsersOggSoundsPlayAsLongAndAsLoudAsTheWavs) {
    ASSERT_NE(_device, nullptr);
    // The loudest sample of a chunk in the mixer's format (16-bit), as a share of full scale.
    auto peak = [](const Mix_Chunk& chunk) {
        const auto* samples = reinterpret_cast<const Sint16*>(chunk.abuf);
        int loudest = 0;
        // alen is in bytes, so half of it is the number of 16-bit samples, over all output
        // channels together. Widening to int before abs matters for -32768, whose positive value
        // does not fit in 16 bits.
        for (Uint32 i = 0; i < chunk.alen / 2; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        return loudest / 32768.0;
    };
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PAGODA_MEDIA_DIR) + "/Sound")) {
        if (entry.path().extension() != ".wav") continue;
        const std::string name = entry.path().stem().string();
        const std::string ogg = std::string(PAGODA_WEB_SOUND_DIR) + "/" + name + ".ogg";
        // Mix_LoadWAV converts to the format of the open output, so the mixer must be open here,
        // and both chunks then have comparable lengths and samples. The deleter frees each chunk
        // at the end of its pass, also when an ASSERT leaves early.
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> wav(Mix_LoadWAV(entry.path().c_str()), Mix_FreeChunk);
        std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)> vorbis(Mix_LoadWAV(ogg.c_str()), Mix_FreeChunk);
        ASSERT_TRUE(wav) << name << ": " << Mix_GetError();
        ASSERT_TRUE(vorbis) << ogg << ": " << Mix_GetError();
        EXPECT_NEAR(vorbis->alen, wav->alen, wav->alen / 100.0) << name << " lasts as long";
        // Vorbis is lossy, so the peaks may differ by 15% of the WAV's: for a peak of 0.8,
        // anything from 0.68 to 0.92 passes. The length has to agree within 1%.
        EXPECT_NEAR(peak(*vorbis), peak(*wav), 0.15 * peak(*wav)) << name << " is as loud";
        ++compared;
    }
    // Without this, a folder with no WAVs would pass without comparing anything.
    EXPECT_GT(compared, 0) << "no sounds in " << PAGODA_MEDIA_DIR;
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameIsSilentAndSaysSoOnce) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-output", SDL_HINT_OVERRIDE);
    auto device = SdlAudioDevice::Open();
    // Hints hold for the whole process, so the working driver is put back before any check, and
    // later tests do not inherit the bad name.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "plays silently"), 1);
    // Open gave nothing to install, so the silent device from the fixture's reset is still the
    // current one.
    EXPECT_TRUE(AudioDevice::Current().IsSilent());
}

// -- The mixer opened once the first frame is shown ---------------------------------------------

namespace {
/// A device opening SDL_mixer later, on SDL's dummy output, installed.
class LaterMixerTest : public AudioTest {
protected:
    // The device is installed while its mixer is still closed, and FinishOpening is left to each
    // test so that it can ask for sounds in between.
    LaterMixerTest() {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        Resources::AddRoot(PAGODA_MEDIA_DIR);
        auto owned = SdlAudioDevice::OpenLater();
        _device = owned.get();
        AudioDevice::Install(std::move(owned));
    }
    SdlAudioDevice* _device = nullptr;
};
}  // namespace

TEST_F(LaterMixerTest, SoundsAskedForBeforeTheMixerOpensStartAsItOpens) {
    SdlAudioDevice& device = *_device;
    AudioSource& music = Source("Music");
    AudioSource& rain = Source("Rain");
    AudioSource& click = Source("Click");
    AudioSource& dropped = Source("Dropped");
    for (AudioSource* s : {&music, &rain, &click, &dropped}) {
        s->SetClip(Resources::LoadClip(s == &music ? "Sound/bgm" : "Sound/click"));
        s->SetLoop(s != &click);
        s->Play();
    }
    // These requests reach sounds that are still waiting, and each must be kept until the mixer
    // opens: the rain has to start paused, and the dropped one not at all.
    rain.Pause();
    rain.SetVolume(0.5f);
    dropped.Stop();
    EXPECT_FALSE(device.IsOpen());
    // Neither open nor silent is the waiting state: the device has no output yet but has not given
    // up on one.
    EXPECT_FALSE(device.IsSilent());
    EXPECT_TRUE(music.IsPlaying()) << "a waiting sound counts as playing";
    EXPECT_TRUE(rain.IsPaused());
    EXPECT_FALSE(dropped.IsPlaying());

    // The mixer marks a channel paused with SDL's clock in milliseconds, where 0 reads as not
    // paused: let the clock start first.
    SDL_InitSubSystem(SDL_INIT_TIMER);
    SDL_Delay(2);
    device.FinishOpening();
    ASSERT_TRUE(device.IsOpen());
    EXPECT_TRUE(device.Streams(music.Voice())) << "the music waited and now streams";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Mix_Playing counts paused channels too, and leaves out the music because it is streamed.
    EXPECT_EQ(Mix_Playing(-1), 2) << "the click and the paused rain; the stopped voice never started";
    EXPECT_EQ(Mix_Paused(-1), 1);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(rain.IsPaused());
    rain.UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    device.FinishOpening();  // a second call changes nothing
    EXPECT_TRUE(rain.IsPlaying());
    // The device is reset here, ahead of the fixture's own reset, so that the mixer is closed
    // before SDL's timer is shut down. The device reference must not be used after this.
    AudioDevice::Reset();
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

TEST_F(LaterMixerTest, AMixerHeldWhileItWaitedOpensHeld) {
    SdlAudioDevice& device = *_device;
    AudioSource& music = Source("Music");
    music.SetClip(Resources::LoadClip("Sound/bgm"));
    music.SetLoop(true);
    music.Play();
    AudioDevice::Current().Suspend(true);  // the window was minimised before the first frame
    device.FinishOpening();
    ASSERT_TRUE(device.IsOpen());
    // The suspension came when there was no music to hold, so the device must remember it and
    // apply it to what it starts on opening.
    EXPECT_EQ(Mix_PausedMusic(), 1);
    AudioDevice::Current().Suspend(false);
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioTest, AMixerThatCannotOpenLaterLeavesTheGameSilentButPlaying) {
    struct Case {
        const char* library;  // "" for SDL_mixer's own
        const char* output;
    };
    // The two cases fail at different steps: first the mixer library cannot be loaded, then the
    // library is there but the output cannot be opened. Both must end the same way.
    for (const Case& c : {Case{"libno-such-mixer.so.0", "dummy"}, Case{"", "no-such-output"}}) {
        SCOPED_TRACE(std::string(c.library) + " on " + c.output);
        // The log runs on through both passes, so the warning is counted from where this pass
        // began: one more each time.
        const int warned = log.Count(LogLevel::Warning, "plays silently");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, c.output, SDL_HINT_OVERRIDE);
        auto owned = SdlAudioDevice::OpenLater(c.library);
        SdlAudioDevice& device = *owned;
        AudioDevice::Install(std::move(owned));
        AudioSource& source = Source();
        source.SetClip(Clip("click"));
        source.SetLoop(true);
        // Played before FinishOpening, so this loop is a waiting sound at the moment the opening
        // fails.
        source.Play();
        device.FinishOpening();
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        EXPECT_TRUE(device.IsSilent());
        EXPECT_FALSE(device.IsOpen());
        EXPECT_EQ(log.Count(LogLevel::Warning, "plays silently"), warned + 1);
        // It goes on as the silent device: the loop it was asked for keeps playing there.
        EXPECT_TRUE(source.IsPlaying());
        AudioSource& later = Source("Later");
        later.SetClip(Clip("win"));
        later.Play();
        // A sound first asked for after the failure gets a real voice too, so callers need not
        // know that the mixer is missing.
        EXPECT_NE(later.Voice(), 0);
        EXPECT_TRUE(later.IsPlaying());
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
        // Ends this pass with the default device, so the next one installs its own afresh. The
        // device reference is dead from here.
        AudioDevice::Reset();
    }
}
