// Hints and undo, on hand-built boards played through the real input. Frames are 0.01 s.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardTest.h"
#include "data/DataModel.h"
#include "data/MissionDataModel.h"
#include "engine/BoxCollider.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

namespace {

constexpr const char* kUndo = DataModel::Sound::Sound_UNDO;
constexpr const char* kHint = DataModel::Sound::Sound_HINT;
// Where the selection and hint markers are parked while they are not shown; they are moved, not
// removed.
const Vector3 kHidden{999, 999, 999};

bool Near(Vector3 a, Vector3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f; }

/// A 14 × 10 grid of two layers; tiles three columns apart on a row, rows two apart, are free.
class BoardHintUndo : public BoardTest {
protected:
    BoardHintUndo() {
        SetUpPlay();
        SetUpGrid(14, 10, 2);
        Board().DelCallComboInfo.Subscribe([this](float left, int level) { combos.emplace_back(left, level); });
        DataModel::Instance().DelLevelClearCards.Subscribe([this] { ++clears; });
    }
    std::vector<BaseCard*> Lay(const std::vector<int>& faces) {
        std::vector<BaseCard*> tiles;
        for (std::size_t i = 0; i < faces.size(); ++i)
            tiles.push_back(PlaceAt(faces[i], 1 + 2 * static_cast<int>(i / 4), 3 * static_cast<int>(i % 4)));
        Ready();
        return tiles;
    }
    // Kept apart from Lay so that boards built by hand with PlaceAt can use it too. Call it after
    // the last tile is placed, since covering tiles decide which others are free.
    void Ready() {
        Board().UpdateUseableStatus(false);
        ClearSounds();
    }
    void Match(const BaseCard* a, const BaseCard* b) {
        Tap(*a);
        Tap(*b);
    }
    /// Matches and waits for the flight to end, so undo is allowed.
    void MatchAndLand(const BaseCard* a, const BaseCard* b) {
        Match(a, b);
        // The flight takes 225 frames, 2.25 s; one frame fewer and an undo would still be refused.
        Frames(225);
    }
    bool OnBoard(const BaseCard* t) { return Board().FindCard(t->Layer, t->Index) == t; }
    // Home means more than the position: full scale, opaque and back in the tile's own draw order.
    // The null check comes first, because a tile whose display object was given back has none to
    // read.
    bool AtHome(const BaseCard* t) {
        Node* obj = t->cardObj.Get();
        return obj && Near(obj->LocalPosition(), CardManager::HomePosition(*t)) && obj->LocalScale() == Vector3::One() &&
               t->sprite->MaterialAlpha() == 1.0f && t->sprite->SortingOrder() == Board().AssignSortingOrder(*t);
    }
    int Count(const std::string& sound) {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& s : Sounds()) n += s == sound;
        return n;
    }

    std::vector<std::pair<float, int>> combos;
    int clears = 0;
};

// -- hints

struct HintCase {
    const char* name;
    std::vector<int> faces;  // all free, in visit order
    bool shown;
    // Not read when `shown` is false.
    int marked[2];  // positions in `faces`
};
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.name; }

class HintGroups : public BoardHintUndo, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintGroups, MarksTheFirstTwoFreeTilesOfAPairableGroup) {
    const HintCase& c = GetParam();
    auto t = Lay(c.faces);
    EXPECT_EQ(Board().ShowHintsEffect(), c.shown);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kHint})) << "the hint sound plays either way";
    EXPECT_EQ(Board().HintsShown(), c.shown);
    // Both outlines are root nodes named "-3" and exist even when no hint is shown, so the count
    // is 2 in every case.
    auto markers = RootsNamed("-3");
    ASSERT_EQ(markers.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        if (!c.shown) {
            EXPECT_TRUE(Near(markers[k]->Position(), kHidden)) << "no marker is shown";
            continue;
        }
        // An outline lies 0.1 nearer the camera than its tile, as the camera stands at negative z,
        // and shares the tile's draw order.
        const BaseCard* tile = t[c.marked[k]];
        EXPECT_TRUE(Near(markers[k]->Position(), tile->cardObj->Position() + Vector3{0, 0, -0.1f})) << "marker " << k;
        EXPECT_EQ(markers[k]->GetComponent<SpriteRenderer>()->SortingOrder(), Board().AssignSortingOrder(*tile));
    }
}

// In {5, 8, 5, 5} the third 5 stays unmarked. 42 pairs with 45 and 46 with 49 although their faces
// differ, while 45 and 46, neighbours by number, belong to different groups.
INSTANTIATE_TEST_SUITE_P(Free, HintGroups,
                         ::testing::Values(HintCase{"FirstTwoOfThreeFives", {5, 8, 5, 5}, true, {0, 2}},
                                           HintCase{"SeasonGroup", {42, 7, 45}, true, {0, 2}},
                                           HintCase{"FlowerGroup", {12, 46, 49, 44}, true, {1, 2}},
                                           HintCase{"SeasonAndFlowerDoNotPair", {45, 46}, false, {0, 0}},
                                           HintCase{"NothingPairs", {1, 2, 3, 43}, false, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardHintUndo, AHintHidesTheMarkerButKeepsTheSelectionAndAnyTileTapHidesTheHint) {
    // Only the 5s and the 6s can pair; the 9 stands alone, so no hint can mark it.
    auto t = Lay({5, 6, 6, 9, 5});
    Tap(*t[0]);
    ASSERT_TRUE(Board().ShowHintsEffect());
    // The selection marker is the root node named "-2". The hint moves it away, but the selection
    // itself stays.
    Node* marker = RootsNamed("-2").at(0);
    EXPECT_TRUE(Near(marker->Position(), kHidden));
    EXPECT_EQ(Board().SelectedCard(), t[0]);

    Tap(*t[4]);  // pairs with the selection made before the hint
    EXPECT_EQ(t[4]->Status, CardStatus::Used);
    EXPECT_FALSE(Board().HintsShown());

    // With the 5s gone the 6s are the only pair left, which makes t[3] certain to be an unmarked
    // tile.
    ASSERT_TRUE(Board().ShowHintsEffect());  // the 6s now
    Tap(*t[3]);  // not a hinted tile
    EXPECT_FALSE(Board().HintsShown());
    for (Node* m : RootsNamed("-3")) EXPECT_TRUE(Near(m->Position(), kHidden));
}

// -- undo

TEST_F(BoardHintUndo, UndoDuringTheFlightDoesNothing) {
    auto t = Lay({1, 1, 2, 2});
    Match(t[0], t[1]);
    Frames(1);
    // The 2 covers the two history entries that one match leaves. A refused undo keeps those
    // entries and plays no sound.
    Board().PlayBackStep(2);
    EXPECT_FALSE(OnBoard(t[0]));
    EXPECT_EQ(Board().MoveHistory().size(), 2u);
    EXPECT_EQ(Count(kUndo), 0);
    // 1 + 223 = 224 frames since the match, the last one on which the pair is still flying.
    Frames(223);
    Board().PlayBackStep(2);
    EXPECT_FALSE(OnBoard(t[0])) << "still flying at 2.24 s";
}

TEST_F(BoardHintUndo, UndoBringsBothTilesHomeAsTheyStoodAndEndsTheCombo) {
    // Same row and column as c but one layer up, so c is Fixed until this tile leaves.
    BaseCard* a = PlaceAt(1, 3, 3, 1);  // on top of c
    BaseCard* b = PlaceAt(1, 7, 0);
    BaseCard* c = PlaceAt(9, 3, 3);
    PlaceAt(30, 9, 0);
    PlaceAt(30, 9, 3);
    Ready();
    ASSERT_EQ(c->Status, CardStatus::Fixed);
    // b is tapped first and a second, which matters for the order of return checked below.
    MatchAndLand(b, a);
    ASSERT_EQ(c->Status, CardStatus::CanUse);
    ASSERT_EQ(DataModel::Instance().ComboLevel, 1);
    // Read after the flight has landed, so the one further clear comes from the undo.
    int clearsBefore = clears;

    Board().PlayBackStep(2);
    const long long u = Time::FrameCount();
    EXPECT_TRUE(OnBoard(a));
    EXPECT_TRUE(OnBoard(b));
    EXPECT_EQ(a->Status, CardStatus::CanUse);
    EXPECT_EQ(b->Status, CardStatus::CanUse);
    EXPECT_EQ(c->Status, CardStatus::Fixed) << "covered again";
    EXPECT_TRUE(a->boxColider->Enabled());
    EXPECT_EQ(DataModel::Instance().ComboLevel, 0);
    EXPECT_EQ(combos.back(), (std::pair<float, int>{-1.0f, 0}));
    EXPECT_EQ(clears, clearsBefore + 1);
    EXPECT_EQ(Count(kUndo), 1);
    // The last tile tapped returns first, the same order in which the history holds them.
    EXPECT_EQ(Board().PlayBackedList(), (std::vector<BaseCard*>{a, b})) << "in the order they came back";

    Frames(1);
    EXPECT_EQ(a->sprite->SortingOrder(), 10000) << "drawn above the board on the way";
    // Nine frames after the undo the tile is still fading in; the tenth, 0.1 s, makes it opaque.
    Frames(8);
    EXPECT_LT(a->sprite->MaterialAlpha(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(a->sprite->MaterialAlpha(), 1.0f) << "opaque after 0.1 s";
    // Goes to 49 frames after the undo whatever the steps above used up, so the next frame is the
    // fiftieth, 0.5 s.
    Frames(static_cast<int>(u + 49 - Time::FrameCount()));
    EXPECT_FALSE(AtHome(a));
    Frames(1);
    EXPECT_TRUE(AtHome(a)) << "home after 0.5 s";
    EXPECT_TRUE(AtHome(b));
}

TEST_F(BoardHintUndo, ASecondUndoFindsNothingButStillEndsTheComboAndClearsTheRun) {
    auto t = Lay({1, 1, 2, 2});
    MatchAndLand(t[0], t[1]);
    Board().PlayBackStep(2);
    // The counts are taken after the first undo, so the differences below belong to the second
    // alone.
    int clearsBefore = clears;
    std::size_t combosBefore = combos.size();
    int onBoard = Board().CardsOnBoard();

    Board().PlayBackStep(2);
    EXPECT_EQ(Board().CardsOnBoard(), onBoard);
    // The sound plays although the history had nothing left to give back.
    EXPECT_EQ(Count(kUndo), 2);
    ASSERT_EQ(combos.size(), combosBefore + 1);
    EXPECT_EQ(combos.back(), (std::pair<float, int>{-1.0f, 0}));
    EXPECT_EQ(clears, clearsBefore + 1);
}

TEST_F(BoardHintUndo, OnlyTheLastMatchComesBack) {
    // Two different faces, since two pairs of one ordinary face in a row would start a gang.
    auto t = Lay({17, 17, 20, 20, 30, 30});
    MatchAndLand(t[0], t[1]);
    MatchAndLand(t[2], t[3]);
    Board().PlayBackStep(2);
    EXPECT_TRUE(OnBoard(t[2]));
    EXPECT_TRUE(OnBoard(t[3]));
    EXPECT_FALSE(OnBoard(t[0]));
    EXPECT_FALSE(OnBoard(t[1]));
}

TEST_F(BoardHintUndo, NothingComesBackAfterAGang) {
    auto t = Lay({17, 17, 17, 17, 1, 1, 2, 2});
    MatchAndLand(t[0], t[1]);
    Match(t[2], t[3]);  // the gang takes the 1s and the 2s
    // 8 s covers the gang's 1 s wait, its two pairs and their flights.
    Frames(800);
    ASSERT_EQ(Board().CardsOnBoard(), 0);
    Board().PlayBackStep(2);
    EXPECT_EQ(Board().CardsOnBoard(), 0);
    // The undo is not refused, as its sound shows; it finds an empty history.
    EXPECT_EQ(Count(kUndo), 1);
}

TEST_F(BoardHintUndo, AnUndoneTileLeavesAFlightThatIsStillRunning) {
    auto t = Lay({1, 1, 2, 2, 30, 30});
    Match(t[0], t[1]);
    Frames(100);
    Match(t[2], t[3]);
    const long long second = Time::FrameCount();
    // With the four frames of the second match this makes 100 + 4 + 125 = 229 frames for the first
    // flight, past its 225, while the second has done 125. Undo is allowed again although a pair
    // is still flying.
    Frames(125);  // the first flight has ended, the second is about to fade its pair
    ASSERT_TRUE(Board().CanPlayBack());
    Board().PlayBackStep(2);
    EXPECT_TRUE(OnBoard(t[2]));

    // Five frames past the end of the second flight, so anything it did to its tiles on landing
    // would show.
    Frames(static_cast<int>(second + 230 - Time::FrameCount()));
    EXPECT_EQ(Board().MovingQueueLeftNum(), 0);
    EXPECT_TRUE(AtHome(t[2])) << "not faded, moved or shrunk by the flight it left";
    EXPECT_TRUE(AtHome(t[3]));
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Continue);
}

TEST_F(BoardHintUndo, ATileMatchedOnItsWayHomeLeavesThatFlightForTheMatchFlight) {
    auto t = Lay({1, 1, 2, 2});
    MatchAndLand(t[0], t[1]);
    Board().PlayBackStep(2);
    // 30 of the 50 frames that the way home takes.
    Frames(30);  // most of the way home
    Match(t[0], t[1]);
    const long long m = Time::FrameCount();
    EXPECT_EQ(t[0]->sprite->SortingOrder(), 29999);

    // 30 + 4 + 30 = 64 frames since the undo, so the flight home would have ended at 50 and put
    // back the board's draw order.
    Frames(30);  // past the end the flight home would have had
    EXPECT_EQ(t[0]->sprite->SortingOrder(), 29999) << "the flight home no longer restores its draw order";
    EXPECT_EQ(t[1]->sprite->SortingOrder(), 30001);
    Frames(static_cast<int>(m + 225 - Time::FrameCount()));
    EXPECT_EQ(Board().MovingQueueLeftNum(), 0);
    // Transparent and at half size is how a match flight leaves its tiles, so this flight ran to
    // its end with the tile in it.
    EXPECT_FLOAT_EQ(t[0]->sprite->MaterialAlpha(), 0);
    EXPECT_FLOAT_EQ(t[0]->cardObj->LocalScale().x, 0.5f);
}

// -- the season missions after an undo

struct SeasonCase {
    const char* name;
    int faces[4];  // the pair matched and undone, then two more season tiles
    int rematch[2];  // positions matched after the undo: selected, then tapped
    int events;  // season events of the match after the undo
};
void PrintTo(const SeasonCase& c, std::ostream* os) { *os << c.name; }

class SeasonAfterUndo : public BoardHintUndo, public ::testing::WithParamInterface<SeasonCase> {};

TEST_P(SeasonAfterUndo, ComparesTheFacesOfTheTilesBroughtBack) {
    const SeasonCase& c = GetParam();
    int seasons = 0;
    // Set before the first match, because the check that a season pair counts twice relies on it.
    MissionDataModel::Instance().DelMakeSeasonMatch = [&] { ++seasons; };
    auto t = Lay({c.faces[0], c.faces[1], c.faces[2], c.faces[3], 30, 30});
    MatchAndLand(t[0], t[1]);
    ASSERT_EQ(seasons, 2) << "a season pair counts each of its tiles";
    Board().PlayBackStep(2);
    // 60 frames cover the 50 of the flight home, so the rematch starts with both tiles at rest.
    Frames(60);  // both home
    seasons = 0;
    Match(t[c.rematch[0]], t[c.rematch[1]]);
    EXPECT_EQ(seasons, c.events);
    // The next match empties the list, so its comparison with the returned tiles applies once.
    EXPECT_TRUE(Board().PlayBackedList().empty());
}

// A returned pair of equal faces counts nothing when matched again. 42 with 43 counts twice in
// either tap order, and so does a season pair that was not brought back.
INSTANTIATE_TEST_SUITE_P(Pairs, SeasonAfterUndo,
                         ::testing::Values(SeasonCase{"TwoFortyThreesAgain", {43, 43, 44, 45}, {0, 1}, 0},
                                           SeasonCase{"FortyTwoAndFortyThreeAgain", {42, 43, 44, 45}, {0, 1}, 2},
                                           SeasonCase{"FortyTwoAndFortyThreeTheOtherWay", {42, 43, 44, 45}, {1, 0}, 2},
                                           SeasonCase{"AnotherSeasonPair", {43, 43, 44, 45}, {2, 3}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(BoardHintUndo, AnUndoThatCoversTheSelectedTileAgainLetsTheSelectionGo) {
    BaseCard* a = PlaceAt(1, 3, 3, 1);  // on top of c
    BaseCard* b = PlaceAt(1, 7, 0);
    BaseCard* c = PlaceAt(9, 3, 3);
    BaseCard* d = PlaceAt(9, 9, 0);
    Ready();
    MatchAndLand(b, a);
    // Selecting c is possible only because the match took the tile above it; the undo puts that
    // tile back.
    Tap(*c);
    ASSERT_EQ(Board().SelectedCard(), c);

    Board().PlayBackStep(2);
    ASSERT_EQ(c->Status, CardStatus::Fixed) << "covered again";
    EXPECT_EQ(Board().SelectedCard(), nullptr);
    EXPECT_TRUE(Near(RootsNamed("-2").at(0)->Position(), kHidden)) << "the marker went with it";
    Frames(60);
    // d has the same face as c, so had c stayed selected this tap would have matched them. Instead
    // d becomes the new selection.
    Tap(*d);
    EXPECT_EQ(c->Status, CardStatus::Fixed) << "a covered tile is never matched";
    EXPECT_EQ(d->Status, CardStatus::CanUse);
    EXPECT_EQ(Board().SelectedCard(), d);
}

TEST_F(BoardHintUndo, AHintAskedForWhileTilesFlyHomeOutlinesThemWhereTheyAreOnlyOnceLanded) {
    // Asked for 0.3 s into a shuffle, the hint may mark tiles still on their way: their outlines
    // wait for them, and never stand over empty table.
    int waited = 0;
    // Which tiles a hint marks depends on the seed, so several are tried to meet a tile still in
    // flight.
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        SetUpGrid(14, 10, 2);
        Lay({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
        Board().Shuffle(false);
        Frames(30);
        ASSERT_TRUE(Board().ShowHintsEffect());
        std::vector<Node*> markers = RootsNamed("-3");
        ASSERT_EQ(markers.size(), 2u);
        // Compares with where the tiles are now, not with their home positions, so it also holds
        // during a flight.
        auto onATile = [&](const Node* marker) {
            // The FindCard test comes first, so cardObj is read only for tiles that are on the
            // board.
            for (BaseCard* t : Board().CurrentLevelList())
                if (Board().FindCard(t->Layer, t->Index) == t && Near(marker->Position(), t->cardObj->Position() + Vector3{0, 0, -0.1f})) return t;
            // The cast gives both returns one type, as a lambda with a deduced return type needs.
            return static_cast<BaseCard*>(nullptr);
        };
        for (Node* marker : markers) {
            // A hidden outline counts as one that waits for its tile.
            if (Near(marker->Position(), kHidden)) {
                ++waited;
                continue;
            }
            EXPECT_NE(onATile(marker), nullptr) << "an outline shown lies on its tile";
        }
        // 30 + 80 = 110 frames after the shuffle, by when the tiles have landed.
        Frames(80);
        BaseCard* first = onATile(markers[0]);
        BaseCard* second = onATile(markers[1]);
        ASSERT_TRUE(first && second) << "both outlines on their tiles once landed";
        EXPECT_NE(first, second);
        EXPECT_TRUE(FacesPair(first->ID, second->ID));
        EXPECT_EQ(first->Status, CardStatus::CanUse);
        EXPECT_EQ(second->Status, CardStatus::CanUse);
    }
    // Without this the test would also pass if no hint had marked a flying tile.
    EXPECT_GT(waited, 0) << "some hint marked a tile still in flight";
}

TEST_F(BoardHintUndo, AHintDrawsAmongEveryPairableGroupAndMarksItsFirstTwoTilesAcrossLayers) {
    // Free tiles of three faces, the 7s on both layers: each hint marks one group, the first two
    // of it in visit order (layers in map order, each layer's free tiles in list order), and over
    // many hints every group is drawn.
    BaseCard* lower7 = PlaceAt(7, 5, 0);
    BaseCard* lower7b = PlaceAt(7, 5, 3);
    BaseCard* lower3 = PlaceAt(3, 5, 6);
    BaseCard* lower9 = PlaceAt(9, 9, 0);
    BaseCard* lower9b = PlaceAt(9, 9, 3);
    BaseCard* upper7 = PlaceAt(7, 1, 0, 1);
    BaseCard* upper3 = PlaceAt(3, 1, 6, 1);
    Ready();
    // All seven tiles must be free; a covered one would change which two come first in its group.
    ASSERT_EQ(FreeFaces().size(), 7u);
    std::vector<Node*> markers = RootsNamed("-3");
    // Accepts either outline, since which of the two lies on which tile does not matter here.
    auto marks = [&](const BaseCard* t) {
        const Vector3 at = t->cardObj->Position() + Vector3{0, 0, -0.1f};
        return Near(markers[0]->Position(), at) || Near(markers[1]->Position(), at);
    };
    // Layer 0 is visited first: its 7s before the 7 above them.
    const std::vector<std::pair<const BaseCard*, const BaseCard*>> expected = {{lower7, lower7b}, {lower3, upper3}, {lower9, lower9b}};
    std::vector<int> drawn(expected.size(), 0);
    // Three groups over 60 hints come to about 20 draws each, far above the 5 that the last check
    // asks to be exceeded.
    for (int hint = 0; hint < 60; ++hint) {
        ASSERT_TRUE(Board().ShowHintsEffect());
        int matched = -1;
        for (std::size_t g = 0; g < expected.size(); ++g)
            if (marks(expected[g].first) && marks(expected[g].second)) matched = static_cast<int>(g);
        ASSERT_GE(matched, 0) << "hint " << hint << " marks the first two of a group";
        ++drawn[static_cast<std::size_t>(matched)];
        EXPECT_FALSE(marks(upper7)) << "the third 7 is never marked";
        // Hidden again so that the next round reads only the outlines of its own hint.
        Board().HideHintsEffect();
    }
    for (std::size_t g = 0; g < drawn.size(); ++g) EXPECT_GT(drawn[g], 5) << "group " << g << " is drawn too";
}
