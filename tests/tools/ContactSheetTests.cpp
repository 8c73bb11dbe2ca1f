// The chapter contact sheets of levelcheck: one real PNG per chapter, laid out as planned, with each
// thumbnail's tiles where the board puts them and the lower layers shaded darker than the top.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "TestLayouts.h"
#include "levelcheck/ContactSheet.h"
#include "levelcommon/LevelFile.h"
#include "levelcommon/LevelRules.h"

using namespace LevelTools;

namespace {

struct Pixel {
    int r, g, b;
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A written sheet read back through SDL_image, so the file is a PNG that a decoder accepts.
class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        std::unique_ptr<SDL_Surface, SurfaceFree> loaded(IMG_Load(file.string().c_str()));
        if (!loaded) throw std::runtime_error(std::string("cannot load ") + file.string() + ": " + IMG_GetError());
        _surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!_surface) throw std::runtime_error(SDL_GetError());
    }
    int Width() const { return _surface->w; }
    int Height() const { return _surface->h; }
    Pixel At(double x, double y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        if (px < 0 || py < 0 || px >= _surface->w || py >= _surface->h) throw std::out_of_range("outside the sheet");
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(py) * _surface->pitch);
        const Uint32 v = row[px];
        return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
    }

private:
    std::unique_ptr<SDL_Surface, SurfaceFree> _surface;
};

// Width and height as the PNG header states them, read from the bytes themselves.
std::pair<long, long> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {-1, -1};
    auto be32 = [&](std::size_t at) {
        long v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// Where the board puts a tile's centre, offsets included.
std::pair<double, double> World(const LevelLayout& level, int layer, int row, int col) {
    return {LevelRules::CARDS_HALFWIDTH * col - LevelRules::CARDS_XOFFSET * layer + level.GridOffsetX,
            LevelRules::CARDS_YOFFSET * layer - LevelRules::CARDS_HALFHEIGHT * row + level.GridOffsetY};
}

// Prologue of two levels (a two-layer block, a lone pair) and a chapter 1 of one level.
class ContactSheetFolder : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("pagoda-sheets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "levels");
        _block = Testing::GoodLayout();
        _pair = Testing::MakeLayout(3, 5, {{{1, 1}, {1, 3}}}, 2);
        Write(1, LevelFile::Write(_block));
        Write(2, LevelFile::Write(_pair));
        LevelLayout third = Testing::GoodLayout();
        third.LevelID = 3;
        Write(3, LevelFile::Write(third));
        _options.chapters = ChapterRanges(2);
        _options.columns = 1;
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }
    void Write(int level, const std::string& text) {
        std::ofstream(_dir / "levels" / LevelFile::FileName(level), std::ios::binary) << text;
    }
    std::vector<std::filesystem::path> WriteSheets() {
        return ContactSheet::WriteChapters(_dir / "levels", _dir / "sheets", _options);
    }
    static Pixel Sample(const Picture& picture, const ContactSheet::Geometry& geometry, int cell, double scale,
                        std::pair<double, double> world) {
        auto [x, y] = geometry.ToPixel(cell, scale, world.first, world.second);
        return picture.At(x, y);
    }

    std::filesystem::path _dir;
    LevelLayout _block, _pair;
    ContactSheet::Options _options;
};

}  // namespace

TEST_F(ContactSheetFolder, WritesOnePngPerChapterOfThePlannedSize) {
    const auto written = WriteSheets();
    ASSERT_EQ(written, (std::vector<std::filesystem::path>{_dir / "sheets" / "prologue.png",
                                                           _dir / "sheets" / "chapter_1.png"}));
    const ContactSheet::Geometry two = ContactSheet::Plan(2, _options), one = ContactSheet::Plan(1, _options);
    // One thumbnail per row here, so the two-level prologue is one cell taller than chapter 1.
    EXPECT_EQ(two.height, one.height + two.cellHeight);
    EXPECT_EQ(two.width, one.width);
    EXPECT_GE(two.cellWidth, 9 * 2 * LevelRules::CARDS_HALFWIDTH * _options.pixelsPerUnit)
        << "a board as wide as a phone allows must fit its cell unshrunk";

    EXPECT_EQ(PngSize(written[0]), std::make_pair(static_cast<long>(two.width), static_cast<long>(two.height)));
    EXPECT_EQ(PngSize(written[1]), std::make_pair(static_cast<long>(one.width), static_cast<long>(one.height)));
    Picture prologue(written[0]);
    EXPECT_EQ(prologue.Width(), two.width);
    EXPECT_EQ(prologue.Height(), two.height);
}

TEST_F(ContactSheetFolder, ThumbnailsDrawTheTilesWithLowerLayersShaded) {
    const auto written = WriteSheets();
    ASSERT_FALSE(written.empty());
    Picture sheet(written[0]);
    const ContactSheet::Geometry geometry = ContactSheet::Plan(2, _options);
    const double scale = ContactSheet::ScaleFor(_block, geometry, _options);
    EXPECT_DOUBLE_EQ(scale, _options.pixelsPerUnit) << "a small board is drawn at the common scale";

    const Pixel corner = sheet.At(1, 1);
    EXPECT_EQ(corner.r, 0x1E);
    EXPECT_EQ(corner.g, 0x4D);
    EXPECT_EQ(corner.b, 0x45);

    // The block: the middle of an upper tile is lit ivory; the uncovered lower half of the base
    // tile below it is darker and warmer; empty board area is neither.
    const Pixel top = Sample(sheet, geometry, 0, scale, World(_block, 1, 2, 2));
    const auto [bx, by] = World(_block, 0, 3, 1);
    const Pixel base = Sample(sheet, geometry, 0, scale, {bx, by - 0.4});
    const Pixel empty = Sample(sheet, geometry, 0, scale, {bx - 3.0, by - 3.0});
    EXPECT_GE(top.r, 0xF0);
    EXPECT_GE(top.g, 0xEC);
    EXPECT_GE(top.b, 0xDC);
    EXPECT_LT(base.r + base.g + base.b, top.r + top.g + top.b - 30) << "the lower layer must read darker";
    EXPECT_GT(base.r - base.b, top.r - top.b) << "and warmer";
    EXPECT_GT(base.r + base.g + base.b, 3 * 0x90) << "yet stay a light tile";
    EXPECT_GT(empty.g, empty.r) << "nothing is drawn away from the tiles";

    // The lone pair has one layer, its top, so it is lit too; and it sits in the second cell.
    const Pixel pair = Sample(sheet, geometry, 1, ContactSheet::ScaleFor(_pair, geometry, _options),
                              World(_pair, 0, 1, 1));
    EXPECT_GE(pair.r + pair.g + pair.b, top.r + top.g + top.b - 6);
}

TEST_F(ContactSheetFolder, AnUnreadableLevelKeepsItsCellAndSaysWhy) {
    Write(2, "{ broken");
    const auto written = WriteSheets();
    ASSERT_FALSE(written.empty());
    Picture sheet(written[0]);
    const ContactSheet::Geometry geometry = ContactSheet::Plan(2, _options);
    ASSERT_EQ(sheet.Height(), geometry.height);
    // The reason is written in vermilion over the empty board area of the second cell.
    const auto [x0, y0] = geometry.CellCorner(1);
    bool reddish = false;
    for (int y = y0; y < y0 + geometry.boardHeight && !reddish; ++y)
        for (int x = x0; x < x0 + geometry.cellWidth && !reddish; ++x) {
            const Pixel p = sheet.At(x, y);
            reddish = p.r > p.g + 80 && p.r > p.b + 80;
        }
    EXPECT_TRUE(reddish);
}

TEST_F(ContactSheetFolder, AnOutputFolderThatCannotBeMadeIsNamed) {
    std::ofstream(_dir / "plain-file") << "x";
    try {
        ContactSheet::WriteChapters(_dir / "levels", _dir / "plain-file" / "sheets", _options);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("plain-file"), std::string::npos) << e.what();
    }
}
