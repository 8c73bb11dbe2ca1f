// artgen: draws the game's pictures into a resource folder at build time.
//   Faces/0.png … Faces/49.png  complete tiles (body with its symbol), one per face number
//   Board/Tile.png              the blank tile
//   Board/Select.png            the selection marker (golden glow), same canvas as a tile
//   Board/Hint.png              the hint marker (teal outline), same canvas as a tile
//   Board/Puff.png, Board/Spark.png  the match puff and a particle for its burst
//   Background/Pattern.png      a tileable lattice drawn white (the renderer lays it at 6 %)
//   Background/Jade.png         the full background at the 1080 × 1920 reference size
//   UI/*.png                    the screens' panels, buttons, stars, icons and gauges (UiArt)
//   Menu/*.png                  the main menu's and the level select's pictures (MenuArt.h)
//   UI/SwitchOn.png, UI/SwitchOff.png, UI/IconSound.png …, UI/Done.png  the dialogs' switches,
//                               the settings' icons and the collected mission's badge
//   Help/Page1.png … Help/Page5.png  the how-to-play pictures, laid out from the tiles above
// Symbols come from the colour emoji font, which renders in colour only at 109 px; they are
// scaled down with an area filter.
#define SDL_MAIN_HANDLED  // our own main, no SDL_main wrapper
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Canvas.h"
#include "DialogArt.h"
#include "MenuArt.h"
#include "TileArt.h"
#include "UiArt.h"

namespace fs = std::filesystem;

namespace {

struct FaceSymbol {
    char32_t codepoint;
    const char* name;
    TileArt::Ribbon ribbon;
};

// 0–41: ordinary faces from five families, chosen so that no two share an outline.
// 42–45: the seasons, 46–49: the flowers; each family pairs within itself and wears its ribbon.
const FaceSymbol FACES[50] = {
    // fruit
    {0x1F34E, "apple", TileArt::Ribbon::None},
    {0x1F34C, "banana", TileArt::Ribbon::None},
    {0x1F347, "grapes", TileArt::Ribbon::None},
    {0x1F349, "watermelon", TileArt::Ribbon::None},
    {0x1F34D, "pineapple", TileArt::Ribbon::None},
    {0x1F352, "cherries", TileArt::Ribbon::None},
    {0x1F353, "strawberry", TileArt::Ribbon::None},
    {0x1F951, "avocado", TileArt::Ribbon::None},
    // animals
    {0x1F418, "elephant", TileArt::Ribbon::None},
    {0x1F422, "turtle", TileArt::Ribbon::None},
    {0x1F407, "rabbit", TileArt::Ribbon::None},
    {0x1F98B, "butterfly", TileArt::Ribbon::None},
    {0x1F40C, "snail", TileArt::Ribbon::None},
    {0x1F992, "giraffe", TileArt::Ribbon::None},
    {0x1F427, "penguin", TileArt::Ribbon::None},
    {0x1F989, "owl", TileArt::Ribbon::None},
    {0x1F41D, "bee", TileArt::Ribbon::None},
    {0x1F41E, "ladybird", TileArt::Ribbon::None},
    // sea life
    {0x1F419, "octopus", TileArt::Ribbon::None},
    {0x1F433, "whale", TileArt::Ribbon::None},
    {0x1F420, "tropical fish", TileArt::Ribbon::None},
    {0x1F980, "crab", TileArt::Ribbon::None},
    {0x1F41A, "shell", TileArt::Ribbon::None},
    {0x1F421, "blowfish", TileArt::Ribbon::None},
    {0x1F9AD, "seal", TileArt::Ribbon::None},
    // sweets
    {0x1F369, "doughnut", TileArt::Ribbon::None},
    {0x1F366, "ice cream", TileArt::Ribbon::None},
    {0x1F36D, "lollipop", TileArt::Ribbon::None},
    {0x1F9C1, "cupcake", TileArt::Ribbon::None},
    {0x1F370, "cake slice", TileArt::Ribbon::None},
    {0x1F36C, "candy", TileArt::Ribbon::None},
    {0x1F36B, "chocolate", TileArt::Ribbon::None},
    // objects
    {0x1F514, "bell", TileArt::Ribbon::None},
    {0x1F388, "balloon", TileArt::Ribbon::None},
    {0x2693, "anchor", TileArt::Ribbon::None},
    {0x1F511, "key", TileArt::Ribbon::None},
    {0x23F0, "alarm clock", TileArt::Ribbon::None},
    {0x1F381, "gift", TileArt::Ribbon::None},
    {0x1F680, "rocket", TileArt::Ribbon::None},
    {0x1F3B8, "guitar", TileArt::Ribbon::None},
    {0x1F48E, "gem", TileArt::Ribbon::None},
    {0x1F3EE, "lantern", TileArt::Ribbon::None},
    // seasons
    {0x1F331, "seedling", TileArt::Ribbon::Season},
    {0x2600, "sun", TileArt::Ribbon::Season},
    {0x1F342, "fallen leaf", TileArt::Ribbon::Season},
    {0x2744, "snowflake", TileArt::Ribbon::Season},
    // flowers
    {0x1F338, "cherry blossom", TileArt::Ribbon::Flower},
    {0x1F339, "rose", TileArt::Ribbon::Flower},
    {0x1F33B, "sunflower", TileArt::Ribbon::Flower},
    {0x1F337, "tulip", TileArt::Ribbon::Flower},
};

/// The colour emoji font at the one size it renders in colour.
class EmojiFont {
public:
    explicit EmojiFont(const std::string& path) : _font(TTF_OpenFont(path.c_str(), 109)) {
        if (!_font) throw std::runtime_error("cannot open the emoji font " + path + ": " + TTF_GetError());
    }
    ~EmojiFont() { TTF_CloseFont(_font); }
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;

    Canvas Render(char32_t codepoint, const char* name) const {
        // A missing glyph would come out as an empty box on every face it stands for.
        if (!TTF_GlyphIsProvided32(_font, codepoint))
            throw std::runtime_error(std::string("the emoji font has no glyph for ") + name);
        SDL_Surface* surface = TTF_RenderGlyph32_Blended(_font, codepoint, SDL_Color{255, 255, 255, 255});
        if (!surface) throw std::runtime_error(std::string("cannot render ") + name + ": " + TTF_GetError());
        Canvas canvas = Canvas::FromSurface(surface);
        SDL_FreeSurface(surface);
        if (canvas.Bounds().width == 0) throw std::runtime_error(std::string("the glyph for ") + name + " is empty");
        return canvas;
    }

private:
    TTF_Font* _font;
};

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

/// A lattice of diagonal lines with rings where they cross; `period` divides the tile size so
/// the pattern repeats seamlessly.
float Lattice(float x, float y, float period, float line) {
    auto stripes = [&](float u) {
        float m = std::fmod(u, period);
        if (m < 0) m += period;
        return std::min(m, period - m) / std::sqrt(2.0f);
    };
    float d = std::min(stripes(x + y), stripes(x - y)) - line / 2;
    // Crossings sit at (i + j) × period / 2, (i − j) × period / 2.
    float cell = period / 2;
    float cx = std::round(x / cell) * cell, cy = std::round(y / cell) * cell;
    if (static_cast<long>(std::lround((cx + cy) / cell)) % 2 != 0) {
        // Not a crossing: step to the nearer of the neighbours that is.
        float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
        if (ax > ay) cx += x > cx ? cell : -cell;
        else cy += y > cy ? cell : -cell;
    }
    float r = std::hypot(x - cx, y - cy);
    float ring = std::fabs(r - period * 0.16f) - line / 2;
    return std::max(Coverage(d), Coverage(ring));
}

Canvas Pattern(int size) {
    Canvas pattern(size, size);
    pattern.Paint([&](float x, float y) { return Rgba::Straight(1, 1, 1, Lattice(x, y, size / 2.0f, 2.0f)); });
    return pattern;
}

Canvas Jade(int width, int height) {
    const Rgba top = Rgba::Hex(0x1E4D45), bottom = Rgba::Hex(0x2F6E60);
    Canvas background(width, height);
    background.Paint([&](float x, float y) {
        Rgba c = Rgba::Lerp(top, bottom, y / height);
        return Rgba::Straight(1, 1, 1, 0.06f * Lattice(x, y, 96, 3.0f)).Over(c);
    });
    return background;
}

Canvas Puff() {
    const int size = 128;
    const float c = size / 2.0f;
    const Rgba gold = Rgba::Hex(0xF2C14E);
    Canvas puff(size, size);
    puff.Paint([&](float x, float y) {
        float dx = x - c, dy = y - c, r = std::hypot(dx, dy), angle = std::atan2(dy, dx);
        float disc = 0.85f * std::exp(-(r / 24) * (r / 24));
        // Eight rays, alternately long and short, thinning towards their tips.
        float ray = 0;
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * 3.14159265f / 4 + 0.2f;
            float off = std::remainder(angle - a, 2 * 3.14159265f) * r;  // distance from the ray's line
            float length = i % 2 ? 40.0f : 58.0f;
            float width = 3.2f * std::max(0.0f, 1 - r / length);
            ray = std::max(ray, Coverage(std::fabs(off) - width) * (r < length ? 1.0f : 0.0f));
        }
        float core = std::exp(-(r / 10) * (r / 10));
        Rgba colour = Rgba::Lerp(gold, Rgba::Hex(0xFFFFFF), std::clamp(core + 0.35f * ray, 0.0f, 1.0f));
        float a = std::clamp(std::max(disc, ray * 0.95f), 0.0f, 1.0f);
        return Rgba::Straight(colour.r, colour.g, colour.b, a);
    });
    return puff;
}

Canvas Spark() {
    const int size = 24;
    const float c = size / 2.0f;
    Canvas spark(size, size);
    spark.Paint([&](float x, float y) {
        float r = std::hypot(x - c, y - c);
        Rgba colour = Rgba::Lerp(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xF2C14E), std::clamp(r / 9, 0.0f, 1.0f));
        return Rgba::Straight(colour.r, colour.g, colour.b, std::exp(-(r / 5.5f) * (r / 5.5f)));
    });
    return spark;
}

void Save(const Canvas& canvas, const fs::path& file) {
    std::string error;
    if (!canvas.SavePng(file.string(), error)) throw std::runtime_error(error);
}

void SaveDialogArt(const fs::path& out, const std::vector<Canvas>& faces) {
    fs::create_directories(out / "UI");
    fs::create_directories(out / "Help");
    Save(DialogArt::SwitchOn(), out / "UI" / "SwitchOn.png");
    Save(DialogArt::SwitchOff(), out / "UI" / "SwitchOff.png");
    const std::pair<DialogArt::Icon, const char*> icons[] = {{DialogArt::Icon::Sound, "IconSound"},
                                                             {DialogArt::Icon::Music, "IconMusic"},
                                                             {DialogArt::Icon::Zoom, "IconZoom"},
                                                             {DialogArt::Icon::Notify, "IconNotify"}};
    for (const auto& [icon, name] : icons) Save(DialogArt::DrawIcon(icon), out / "UI" / (std::string(name) + ".png"));
    Save(DialogArt::DoneBadge(), out / "UI" / "Done.png");
    Canvas select = TileArt::SelectionGlow(), hint = TileArt::HintOutline(), puff = Puff();
    DialogArt::BoardArt art{&faces, &select, &hint, &puff};
    for (int page = 1; page <= DialogArt::PAGE_COUNT; ++page)
        Save(DialogArt::HelpPage(page, art), out / "Help" / ("Page" + std::to_string(page) + ".png"));
}

/// Every face side by side, for a person to look at.
Canvas ContactSheet(const std::vector<Canvas>& faces) {
    const int columns = 10;
    int rows = static_cast<int>((faces.size() + columns - 1) / columns);
    Canvas sheet(columns * TileArt::WIDTH, rows * TileArt::HEIGHT);
    sheet.Paint([](float, float) { return Rgba::Hex(0x25594F); });
    for (std::size_t i = 0; i < faces.size(); ++i)
        sheet.Draw(faces[i], static_cast<int>(i % columns) * TileArt::WIDTH, static_cast<int>(i / columns) * TileArt::HEIGHT);
    return sheet;
}

int Run(int argc, char** argv) {
    fs::path out;
    std::string font = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    std::string titleFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
    fs::path sheet;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--out") out = value();
        else if (arg == "--font") font = value();
        else if (arg == "--sheet") sheet = value();
        else if (arg == "--title-font") titleFont = value();
        else throw std::invalid_argument("unknown argument " + arg + " (use --out DIR [--font FILE] [--title-font FILE] [--sheet FILE])");
    }
    if (out.empty()) throw std::invalid_argument("usage: artgen --out DIR [--font FILE] [--title-font FILE] [--sheet FILE]");

    if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    fs::create_directories(out / "Faces");
    fs::create_directories(out / "Board");
    fs::create_directories(out / "Background");

    Canvas body = TileArt::Body();
    Save(body, out / "Board" / "Tile.png");
    Save(TileArt::SelectionGlow(), out / "Board" / "Select.png");
    Save(TileArt::HintOutline(), out / "Board" / "Hint.png");
    Save(Puff(), out / "Board" / "Puff.png");
    Save(Spark(), out / "Board" / "Spark.png");
    Save(Pattern(96), out / "Background" / "Pattern.png");
    Save(Jade(1080, 1920), out / "Background" / "Jade.png");
    fs::create_directories(out / "UI");
    for (const UiArt::Picture& picture : UiArt::All(titleFont)) Save(picture.canvas, out / (picture.path + ".png"));

    std::vector<Canvas> faces;
    {
        EmojiFont emoji(font);
        for (int face = 0; face < 50; ++face) {
            const FaceSymbol& symbol = FACES[face];
            faces.push_back(TileArt::Face(body, emoji.Render(symbol.codepoint, symbol.name), symbol.ribbon));
            Save(faces.back(), out / "Faces" / (std::to_string(face) + ".png"));
        }
        MenuArt::DrawAll(out, faces, [&](char32_t codepoint, const char* name) { return emoji.Render(codepoint, name); },
                         titleFont);
    }
    if (!sheet.empty()) Save(ContactSheet(faces), sheet);
    SaveDialogArt(out, faces);
    TTF_Quit();
    std::printf("artgen: 50 faces, the board art, the screens' art and the menus' art in %s\n", out.string().c_str());
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}
