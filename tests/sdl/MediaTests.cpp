// What the art and sound generators leave in the build's resource folder: a complete tile for
// every face, symbols that differ in outline, the two families marked by their ribbons, markers
// that line up with the tiles, and every sound of the game, audible, the combo steps rising and
// the music looping without a seam.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"

namespace {

// A picture that could not be loaded stays 0 × 0 with no pixels, so a test must check the size
// before it calls At.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Rows follow each other without padding, four bytes a pixel: in a picture 10 wide, At(3, 2)
    // starts at byte (2 × 10 + 3) × 4 = 92. Nothing checks the range.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Picture Load(const std::string& path) {
    auto sprite = Resources::LoadSprite(path);
    if (!sprite) return {};
    SDL_Surface* loaded = IMG_Load(sprite->filePath.c_str());
    if (!loaded) return {};
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any byte order, which is
    // what the tests index as 0 to 3.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    Picture p{s->w, s->h, std::vector<std::uint8_t>(static_cast<std::size_t>(s->w) * s->h * 4)};
    // SDL may pad a surface's rows, so pitch can exceed width × 4; copying row by row leaves the
    // padding out.
    for (int y = 0; y < s->h; ++y)
        std::copy_n(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch, s->w * 4, p.rgba.begin() + static_cast<std::ptrdiff_t>(y) * s->w * 4);
    SDL_FreeSurface(s);
    return p;
}

// A rate of 0 marks a sound that was not loaded or is not 16-bit, and Seconds then gives 0 instead
// of dividing by it.
struct Sound {
    int rate = 0;
    std::vector<float> samples;  // mono, −1…1
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

Sound LoadSound(const std::string& path) {
    auto clip = Resources::LoadClip(path);
    if (!clip) return {};
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(clip->filePath.c_str(), &format, &buffer, &length)) return {};
    Sound sound;
    // Samples in another format are not converted; the sound is returned with rate 0, which the
    // audibility test reports as not being a 16-bit WAV.
    if (format.format == AUDIO_S16LSB) {
        sound.rate = format.freq;
        // The length is in bytes, two for each sample of each channel: 8 bytes of stereo are 2
        // frames.
        std::size_t frames = length / 2 / format.channels;
        const auto* data = reinterpret_cast<const Sint16*>(buffer);
        // Only the first channel is kept. Dividing by 32768 maps −32768 to exactly −1 and 32767 to
        // just under 1.
        for (std::size_t i = 0; i < frames; ++i) sound.samples.push_back(data[i * format.channels] / 32768.0f);
    }
    SDL_FreeWAV(buffer);
    return sound;
}

/// The strongest note (as a MIDI number) in the first part of a sound.
int StrongestNote(const Sound& sound, double seconds) {
    // A sound shorter than the time asked for is measured whole. With no samples every power is 0
    // and the first note tried, 55, is returned.
    std::size_t n = std::min(sound.samples.size(), static_cast<std::size_t>(seconds * sound.rate));
    int best = 0;
    double bestPower = -1;
    for (int midi = 55; midi <= 100; ++midi) {
        // Note 69 is 440 Hz and twelve notes double it, so 81 is 880 Hz. The sound is summed
        // against both a cosine and a sine of that frequency, so the note's phase does not change
        // its power.
        double f = 440.0 * std::pow(2.0, (midi - 69) / 12.0), re = 0, im = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double phase = 2 * M_PI * f * static_cast<double>(i) / sound.rate;
            re += sound.samples[i] * std::cos(phase);
            im += sound.samples[i] * std::sin(phase);
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = midi;
        }
    }
    return best;
}

class MediaTest : public ::testing::Test {
protected:
    // The root is added for each test and taken away by Reset in the destructor, so the next test
    // does not find its resources here.
    MediaTest() { Resources::AddRoot(PAGODA_MEDIA_DIR); }
    ~MediaTest() override { Resources::Reset(); }

    // The face on a tile picture: its centre is the picture's, 114 × 152 pixels.
    static constexpr int FACE_WIDTH = 114, FACE_HEIGHT = 152;
};

/// Pixels where a face differs from the blank tile (its symbol's silhouette), one bit each.
std::vector<std::uint64_t> Silhouette(const Picture& face, const Picture& blank) {
    // The word count is rounded up: 100 pixels need (100 + 63) / 64 = 2 words.
    std::vector<std::uint64_t> bits((static_cast<std::size_t>(face.width) * face.height + 63) / 64);
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x) {
            // Both pictures are read at the same point, so the blank must be at least as large as
            // the face.
            const std::uint8_t *a = face.At(x, y), *b = blank.At(x, y);
            int d = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            std::size_t i = static_cast<std::size_t>(y) * face.width + x;
            // A summed difference of 60 or less, out of a possible 765, counts as the same colour.
            // Pixel 70 is bit 6 of word 1.
            if (d > 60) bits[i / 64] |= std::uint64_t{1} << (i % 64);
        }
    return bits;
}
}  // namespace

TEST_F(MediaTest, EveryFaceIsACompleteTileOnTheCanvasOfTheMarkers) {
    Picture blank = Load("Board/Tile");
    // The points read below are offsets from the centre by half a face, so the canvas has to be
    // larger than the face.
    ASSERT_GT(blank.width, FACE_WIDTH);
    ASSERT_GT(blank.height, FACE_HEIGHT);
    for (const char* marker : {"Board/Select", "Board/Hint"}) {
        Picture m = Load(marker);
        EXPECT_EQ(m.width, blank.width) << marker << " lines up with a tile placed at the same point";
        EXPECT_EQ(m.height, blank.height) << marker;
    }
    for (int face = 0; face < 50; ++face) {
        Picture p = Load("Faces/" + std::to_string(face));
        // An assertion that stops the test, because reading pixels from a picture that failed to
        // load would run outside its empty buffer.
        ASSERT_EQ(p.width, blank.width) << "face " << face;
        ASSERT_EQ(p.height, blank.height) << "face " << face;
        // The ivory corner of the face and the tile's edge below it are there: a whole tile.
        const std::uint8_t* corner = p.At(p.width / 2 - FACE_WIDTH / 2 + 8, p.height / 2 + FACE_HEIGHT / 2 - 8);
        EXPECT_GT(corner[0] + corner[1] + corner[2], 3 * 230) << "face " << face;
        EXPECT_EQ(corner[3], 255) << "face " << face;
        const std::uint8_t* edge = p.At(p.width / 2, p.height / 2 + FACE_HEIGHT / 2 + 12);
        EXPECT_EQ(edge[3], 255) << "face " << face << " has its bottom edge";
    }
}

TEST_F(MediaTest, NoTwoOrdinaryFacesAreAlike) {
    // Two faces are alike when their symbols cover the same pixels and look the same there in
    // grey (as a colour-blind player sees them): a repeated symbol, or two missing glyphs drawn
    // as the same empty box, would be both.
    Picture blank = Load("Board/Tile");
    std::vector<std::vector<float>> greys;
    std::vector<std::vector<std::uint64_t>> masks;
    // Faces 42 to 49 are the seasons and flowers, which have a test of their own.
    for (int face = 0; face < 42; ++face) {
        Picture p = Load("Faces/" + std::to_string(face));
        masks.push_back(Silhouette(p, blank));
        std::vector<float> grey(static_cast<std::size_t>(p.width) * p.height);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const std::uint8_t* c = p.At(x, y);
                // The weights add up to 1, so grey runs from 0 for black to 1 for white.
                grey[static_cast<std::size_t>(y) * p.width + x] = (0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]) / 255;
            }
        greys.push_back(std::move(grey));
    }
    double closest = 1e9;
    for (int a = 0; a < 42; ++a) {
        long area = 0;
        for (std::uint64_t w : masks[a]) area += std::popcount(w);
        // Too few pixels in the silhouette would mean a missing or tiny symbol.
        EXPECT_GT(area, 1500) << "face " << a << " has a symbol of a readable size";
        for (int b = a + 1; b < 42; ++b) {
            long both = 0, either = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) {
                both += std::popcount(masks[a][i] & masks[b][i]);
                either += std::popcount(masks[a][i] | masks[b][i]);
            }
            double grey = 0;
            // Grey is compared only where at least one of the symbols lies; the ivory around them,
            // alike on every tile, would hide the difference.
            for (std::size_t i = 0; i < greys[a].size(); ++i)
                if (((masks[a][i / 64] | masks[b][i / 64]) >> (i % 64)) & 1) grey += std::fabs(greys[a][i] - greys[b][i]);
            // The share of the joint outline not covered by both, plus the mean grey difference
            // over it. With 3000 of 4000 pixels shared and a mean difference of 0.1 it is 0.25 +
            // 0.1 = 0.35, which passes; identical faces give 0.
            double unlike = (1 - static_cast<double>(both) / static_cast<double>(either)) + grey / static_cast<double>(either);
            closest = std::min(closest, unlike);
            EXPECT_GT(unlike, 0.25) << "faces " << a << " and " << b;
        }
    }
    // The smallest value goes into the test report, where it shows how near the closest pair comes
    // to the limit of 0.25.
    RecordProperty("least_unlike_pair", std::to_string(closest));
}

TEST_F(MediaTest, SeasonsAndFlowersWearTheirFamilyRibbon) {
    for (int face = 0; face < 50; ++face) {
        Picture p = Load("Faces/" + std::to_string(face));
        // Inside the face's top-right corner, where the ribbon crosses it.
        const std::uint8_t* c = p.At(p.width / 2 + FACE_WIDTH / 2 - 12, p.height / 2 - FACE_HEIGHT / 2 + 12);
        // Each colour must lead by a margin, so ivory, with its channels nearly equal, is neither.
        // A pixel of 240, 150, 190 is pink: red leads green by 90 and blue is above green.
        bool green = c[1] > c[0] + 30 && c[1] > c[2] + 30;
        bool pink = c[0] > c[1] + 40 && c[2] > c[1];
        if (face >= 42 && face <= 45) EXPECT_TRUE(green) << "season " << face;
        else if (face >= 46) EXPECT_TRUE(pink) << "flower " << face;
        else EXPECT_TRUE(!green && !pink) << "ordinary face " << face << " has no ribbon";
    }
}

TEST_F(MediaTest, EverySoundOfTheGameIsThereAndAudible) {
    const char* names[] = {"logo", "switchui", "create", "combo1", "combo2", "combo3", "combo4", "combo5",
                           "undo", "hint", "shuffle", "gang", "fail", "win", "gotstar", "openui",
                           "closeui", "nochoose", "bgm", "click", "picked", "questcomplete"};
    for (const char* name : names) {
        Sound s = LoadSound(std::string("Sound/") + name);
        ASSERT_GT(s.rate, 0) << name << " is a 16-bit WAV";
        float peak = 0;
        for (float v : s.samples) peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, 0.3f) << name;
        EXPECT_LT(peak, 0.99f) << name << " does not clip";
        if (std::string(name) == "bgm") EXPECT_GE(s.Seconds(), 30) << "the music loops over at least 30 s";
        else EXPECT_LE(s.Seconds(), 3) << name << " is a short effect";
    }
}

TEST_F(MediaTest, ComboStepsRiseInPitch) {
    int previous = 0;
    for (int level = 1; level <= 5; ++level) {
        // Only the first 0.15 s is measured, so what follows in the effect does not count.
        int note = StrongestNote(LoadSound("Sound/combo" + std::to_string(level)), 0.15);
        EXPECT_GT(note, previous) << "combo " << level;
        previous = note;
    }
}

TEST_F(MediaTest, MusicLoopsWithoutASeam) {
    Sound bgm = LoadSound("Sound/bgm");
    ASSERT_GT(bgm.samples.size(), 2u);
    std::vector<float> steps;
    for (std::size_t i = 1; i < bgm.samples.size(); ++i) steps.push_back(std::fabs(bgm.samples[i] - bgm.samples[i - 1]));
    // Puts the 99th percentile at its index without sorting the rest: of 1000 steps, the one at
    // 990. At least three samples, asserted above, leave two steps or more to choose from.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
    float usual = steps[steps.size() * 99 / 100];
    // Playing on from the last sample to the first is one more step, and it may be no larger than
    // that percentile; a bigger jump could be heard as a click.
    EXPECT_LE(std::fabs(bgm.samples.front() - bgm.samples.back()), usual) << "the jump from the end back to the start";
}
