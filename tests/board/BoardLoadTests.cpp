// Loading a level file: the face choice and deal, the layout, the framing, the tile found by a tap,
// and level files that cannot be played.
#include <gtest/gtest.h>

#include <map>

#include "BoardTest.h"
#include "camera/CameraController.h"
#include "data/DataModel.h"
#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"

namespace {
using BoardLoad = BoardTest;

/// `count` tiles on one layer, side by side in rows of `perRow` (centres two points apart).
std::vector<int> Rows(int count, int perRow, int cols) {
    std::vector<int> indices;
    // Tile k stands on row 2 × (k / perRow) + 1 and column 2 × (k % perRow) + 1. For Rows(28, 7,
    // 15), k = 8 gives row 3, column 3 and index 3 × 15 + 3 = 48. The caller's grid needs more
    // than 2 × perRow - 1 columns.
    for (int k = 0; k < count; ++k) indices.push_back((2 * (k / perRow) + 1) * cols + 2 * (k % perRow) + 1);
    return indices;
}

/// `a` faces of `na` tiles then `b` faces of `nb` tiles.
std::vector<int> Counts(int a, int na, int b, int nb) {
    // The first argument is how many, the second the value: Counts(20, 2, 22, 4) is twenty 2s and
    // then twenty-two 4s.
    std::vector<int> v(a, na);
    v.insert(v.end(), b, nb);
    return v;
}

std::map<int, int> FacesOnBoard(CardManager& board) {
    std::map<int, int> faces;
    for (auto& [layer, tiles] : board.CurrentAllLevelsCards())
        for (auto& [index, tile] : tiles) ++faces[tile->ID];
    return faces;
}
}  // namespace

TEST_F(BoardLoad, FaceChoiceGivesEveryChosenFaceWholePairs) {
    struct Case {
        // flowerNum counts pairs, so 2 means four tiles.
        int tiles, colorNum, flowerNum;
        std::vector<int> ordinaryCounts;  // tiles per chosen face, sorted
    };
    // Flower pairs come off first and the rest is dealt in pairs. 40 tiles less 4 leave 18 pairs
    // for 8 faces: two each, and two faces get a third, six tiles. 140 less 12 leave 64 pairs for
    // 42 faces, so 22 of them get a second.
    for (const Case& c : {Case{36, 8, 2, {4, 4, 4, 4, 4, 4, 4, 4}}, Case{40, 8, 2, {4, 4, 4, 4, 4, 4, 6, 6}},
                          Case{8, 0, 4, {}}, Case{140, 42, 6, Counts(20, 2, 22, 4)}}) {
        SCOPED_TRACE(testing::Message() << c.tiles << "/" << c.colorNum << "/" << c.flowerNum);
        WriteLevel(1, 21, 29, {Rows(c.tiles, 14, 29)}, c.colorNum, c.flowerNum);
        ASSERT_TRUE(Load(1)) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Board().CardsOnBoard(), c.tiles);
        EXPECT_EQ(Board().CurrentColors().size(), static_cast<std::size_t>(c.colorNum));
        EXPECT_EQ(Board().CurrentFlowers().size(), static_cast<std::size_t>(2 * c.flowerNum));
        std::vector<int> ordinary;
        int flowerTiles = 0;
        for (auto [face, n] : FacesOnBoard(Board())) {
            // Faces from 42 up are the seasons and flowers, which pair within their group and not
            // only with an equal face.
            if (face < 42) ordinary.push_back(n);
            else flowerTiles += n;
        }
        // Which faces receive the extra pairs varies with the deal, so only the sorted counts can
        // be compared.
        std::sort(ordinary.begin(), ordinary.end());
        EXPECT_EQ(ordinary, c.ordinaryCounts);
        EXPECT_EQ(flowerTiles, 2 * c.flowerNum);
        auto& flowers = Board().CurrentFlowers();
        // Entries 0 and 1 form a pair, 2 and 3 the next, and so on.
        for (std::size_t i = 0; i + 1 < flowers.size(); i += 2)
            EXPECT_TRUE(FacesPair(flowers[i], flowers[i + 1])) << "a flower pair stays within its group";
        // The next case must start from an empty board.
        Board().UnLoadAllCards();
    }
}

TEST_F(BoardLoad, TheLevelIsLaidOutAsItsFileSays) {
    WriteLevel(12, 5, 8, {{9, 11, 13, 25, 27, 29}, {10, 12}}, 2, 0, -1.5, 2.0);
    std::vector<std::string> events;
    auto token = DataModel::Instance().DelStartGame.Subscribe([&] { events.push_back("start"); });
    ASSERT_TRUE(Load(12));
    // The data model is shared and outlives this test, so the handler must go before the local
    // `events` does.
    DataModel::Instance().DelStartGame.Unsubscribe(token);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    // The loading shuffle deals the faces anew and may reorder a layer's map, never its points.
    auto points = [&](int layer) {
        auto keys = Board().CurrentAllLevelsCards().At(layer).Keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    EXPECT_EQ(points(0), (std::vector<int>{9, 11, 13, 25, 27, 29}));
    EXPECT_EQ(points(1), (std::vector<int>{10, 12}));
    EXPECT_EQ(Board().CardsRoot()->Position(), Vector3(-1.5f, 2.0f, 0));
    BaseCard* upper = Board().FindCard(1, 12);
    // Index 12 on 8 columns is row 1, column 4. Layer 1 is shifted by -0.16, 0.28 and -1, which
    // gives x 2.12, y -0.48 and z -1.6.
    EXPECT_EQ(upper->cardObj->LocalPosition(), Vector3(0.57f * 4 - 0.16f, 0.28f - 0.76f * 1, -0.05f * 12 - 1));
    EXPECT_EQ(Board().GetCurrentLevelData().LevelID, 12);
    // The pool is filled to 140 records and the level's eight tiles are taken from it.
    EXPECT_EQ(Board().PoolCount(), 140u - 8u);
}

TEST_F(BoardLoad, AFixedSeedDealsTheSameFacesEveryTime) {
    Random::SetFixedSeed(1234);
    WriteLevel(3, 9, 15, {Rows(28, 7, 15)}, 6, 2);
    ASSERT_TRUE(Load(3));
    auto first = FacesOnBoard(Board());
    std::vector<int> order;
    // Faces in map order, so the comparison covers where each face lies and not only how many
    // there are.
    for (auto& [i, t] : Board().CurrentAllLevelsCards().At(0)) order.push_back(t->ID);
    Board().UnLoadAllCards();
    ASSERT_TRUE(Load(3));
    std::vector<int> again;
    for (auto& [i, t] : Board().CurrentAllLevelsCards().At(0)) again.push_back(t->ID);
    EXPECT_EQ(order, again);
    // The seed is shared state; left fixed, it would decide the deals of tests that run later.
    Random::SetFixedSeed(std::nullopt);
}

TEST_F(BoardLoad, UnloadingReturnsEveryDisplayObjectAndEmptiesTheBoard) {
    WriteLevel(2, 5, 8, {{9, 11, 13, 25, 27, 29}}, 3);
    ASSERT_TRUE(Load(2));
    Board().UnLoadAllCards();
    EXPECT_EQ(Board().CardsOnBoard(), 0);
    EXPECT_TRUE(Board().CurrentLevelList().empty());
    EXPECT_EQ(Board().CardsRoot()->ChildCount(), 0u);
    ASSERT_TRUE(Load(2)) << "the next load tops the record pool up again";
    // 140 - 6 and not 140 - 12: the tiles of the first load do not count against the second.
    EXPECT_EQ(Board().PoolCount(), 140u - 6u);
}

TEST_F(BoardLoad, LevelsThatCannotBePlayedFailClearlyAndLeaveTheBoardEmpty) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // Two tiles of one face on a 5 × 8 grid, the smallest playable level. Most cases below change
    // a single piece of this text.
    const std::string good = R"({"RowNum":5,"ColNum":8,"LayerNum":1,"ColorNum":1,"FlowerNum":0,"IndexListPerLayerList":[{"LayerID":0,"LayerIndexList":[9,11]}]})";
    auto with = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        // Replaces the first occurrence. `from` must occur in the text, because replace throws
        // when given the npos of a failed find.
        return s.replace(s.find(from), from.size(), to);
    };
    // The pair message lists ordinary faces, flower tiles and tiles left over: five flower pairs
    // on two tiles give 1/10/-8, as 2 - 10 = -8. Two pairs and no ordinary face give 0/4/-2.
    const std::vector<Case> cases = {
        {"not JSON", "level 7 <", "level_7.dat: not valid JSON"},
        {"index outside the grid", with("[9,11]", "[9,400]"), "level_7.dat: layer 0 holds index 400, outside the 5 × 8 grid"},
        {"two tiles on one centre", with("[9,11]", "[9,9]"), "layer 0 holds two tiles at index 9"},
        {"odd total", with("[9,11]", "[9]"), "odd number of tiles"},
        {"layer count", with("\"LayerNum\":1", "\"LayerNum\":2"), "LayerNum is 2 but the file has 1 layers"},
        {"layer id", with("\"LayerID\":0", "\"LayerID\":1"), "layer entry 0 has LayerID 1"},
        {"too few ordinary tiles", with("\"ColorNum\":1", "\"ColorNum\":2"), "too few for 2 faces"},
        {"flowers beyond the tiles", with("\"FlowerNum\":0", "\"FlowerNum\":5"), "Colors/Flowers pairs are too many:1/10/-8"},
        {"flowers beyond any level", with("\"FlowerNum\":0", "\"FlowerNum\":2143483647"), "FlowerNum 2143483647 is more pairs than a level"},
        {"only flowers, too many", with("\"ColorNum\":1,\"FlowerNum\":0", "\"ColorNum\":0,\"FlowerNum\":2"), "Colors/Flowers pairs are too many:0/4/-2"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteLevelText(7, c.text);
        EXPECT_FALSE(Load(7));
        // Exactly one error, so a rejected level is not reported again by a later step.
        EXPECT_EQ(log.Count(LogLevel::Error, c.message), 1) << ::testing::PrintToString(log.Lines());
        EXPECT_EQ(Board().CardsOnBoard(), 0);
        EXPECT_TRUE(Board().CurrentLevelList().empty());
        EXPECT_EQ(Board().CardsRoot()->ChildCount(), 0u);
    }
    // The comma expression writes the file before loading it, and the inner parentheses keep the
    // macro from taking it as two arguments.
    ASSERT_TRUE((WriteLevelText(7, good), Load(7))) << "the game goes on: the next good level loads";
}

TEST_F(BoardLoad, ALevelWhoseFacesHaveNoPictureIsRefusedNamingThem) {
    const std::string level = R"({"RowNum":5,"ColNum":8,"LayerNum":1,"ColorNum":2,"FlowerNum":0,"IndexListPerLayerList":[{"LayerID":0,"LayerIndexList":[9,11,13,25,27,29]}]})";
    WriteLevelText(7, level);
    // Switched on for this test; the others here load levels without registering any pictures.
    Board().RequireFacePictures = true;
    // No art at all in this fixture: once tiles drew nothing and the level was played blind.
    EXPECT_FALSE(Load(7));
    EXPECT_EQ(log.Count(LogLevel::Error, "level_7.dat cannot be played: no picture for the faces "), 1)
        << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(Board().CardsOnBoard(), 0);
    EXPECT_NE(Board().LoadError().find("(in Faces/)"), std::string::npos) << Board().LoadError();

    // All 50 faces, 0 to 49, get a picture, since the deal may choose any of them. The file on
    // disk stays the same, so only the pictures can explain the different result.
    for (int face = 0; face < 50; ++face) {
        auto picture = std::make_shared<Sprite>();
        picture->name = std::to_string(face);
        picture->pixelWidth = picture->pixelHeight = 128;
        Resources::RegisterSprite(CardManager::FACE_SPRITE_FOLDER + std::to_string(face), picture);
    }
    EXPECT_TRUE(Load(7)) << "with every face drawn the level plays";
    EXPECT_EQ(Board().CardsOnBoard(), 6);
    // A successful load also clears the message left by the refused one.
    EXPECT_TRUE(Board().LoadError().empty());
}

TEST_F(BoardLoad, AMissingLevelFileIsReported) {
    EXPECT_FALSE(Load(404));
    EXPECT_TRUE(log.Contains("level_404.dat"));
}

TEST_F(BoardLoad, TheBoardIsFramedOnLoadAndLeftAloneWithZoomOff) {
    DataModel::Instance().SetUseZoom(false);
    WriteLevel(5, 9, 15, {Rows(28, 7, 15)}, 6, 2, -10.0, 3.0);
    ASSERT_TRUE(Load(5));
    CameraController& cam = CameraController::Instance();
    Vector3 target = cam.TargetPosition();
    float size = cam.TargetSize();
    EXPECT_FLOAT_EQ(target.z, -50);
    EXPECT_GE(size, cam.cameraSize);
    // The extent is measured from the origin: the board lies left of and below it.
    auto& bound = Board().NowBound();
    // The rightmost tiles are on column 13, at 0.57 × 13 - 10 = -2.59. As that is left of the
    // origin, the right edge of the extent stays at 0.
    EXPECT_FLOAT_EQ(bound[1].x, 0);
    EXPECT_LT(bound[0].x, 0);

    // Tiles leave; with zoom off the camera stays.
    Board().RemoveCardsOnlyData(*Board().FindCard(0, Rows(1, 7, 15)[0]), false, true);
    Board().CheckCameraPos(false, false);
    // Compared exactly: with zoom off the target must not be touched at all, not even set anew to
    // nearly the same place.
    EXPECT_EQ(cam.TargetPosition(), target);
    EXPECT_EQ(cam.TargetSize(), size);
    App().Step(3.0);
    EXPECT_NEAR(Camera::Main()->OrthographicSize(), size, 0.05f) << "the camera glides to its target";
}

TEST_F(BoardLoad, ZoomNeverGoesBelowTheSmallestSize) {
    CameraController& cam = CameraController::Instance();
    // The ratio scales the size, so 0 would shrink the view to nothing without the lower limit.
    for (float ratio : {0.0f, 0.1f, 0.5f, 2.0f}) {
        cam.MoveCamera({0, 0, -100}, ratio);
        EXPECT_GE(cam.TargetSize(), cam.cameraSize) << ratio;
    }
    WriteLevel(6, 3, 4, {{5, 7}}, 1);  // a tiny board: both ratios far below 0.66
    ASSERT_TRUE(Load(6));
    EXPECT_FLOAT_EQ(cam.TargetSize(), cam.cameraSize);
}

TEST_F(BoardLoad, ATapFindsTheTileUnderItByItsName) {
    WriteLevel(8, 5, 8, {{9, 13, 25, 29}, {11, 27}}, 2);
    ASSERT_TRUE(Load(8));
    // The screen point of a tile depends on the camera, so it must have stopped before the taps
    // are worked out.
    App().Step(3.0);  // let the camera settle on the board
    for (auto [layer, index] : std::vector<std::pair<int, int>>{{0, 9}, {0, 29}, {1, 11}}) {
        BaseCard* tile = Board().FindCard(layer, index);
        EXPECT_EQ(Board().FindTouchedCard(ScreenPointOf(*tile)), tile) << layer << "_" << index;
    }
    EXPECT_EQ(Board().FindTouchedCard({1, 1}), nullptr) << "the corner of the screen holds no tile";
}

TEST_F(BoardLoad, ALongFrameLandsTheCameraOnItsTargetWithoutOvershooting) {
    CameraController& cam = CameraController::Instance();
    cam.MoveCamera({8, -4, -100}, 2.0f);
    // Movement scaled by the frame time could pass its target when a frame is this long. The
    // checks below are for landing right on it in one frame.
    App().SetFrameStep(1.0f);  // a hitch of a whole second
    App().Frame();
    EXPECT_EQ(Camera::Main()->GetNode().Position(), cam.TargetPosition());
    EXPECT_FLOAT_EQ(Camera::Main()->OrthographicSize(), cam.TargetSize());
}
