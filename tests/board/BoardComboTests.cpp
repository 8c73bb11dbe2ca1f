// Combos and gangs, played through the real input with the combo countdown run every frame as the
// shell's main update runs it. Frames are 0.01 s.
#include <gtest/gtest.h>

#include <utility>

#include "BoardTest.h"
#include "data/DataModel.h"
#include "data/MissionDataModel.h"
#include "engine/Time.h"
#include "framework/InputControlManager.h"

namespace {

using ComboInfo = std::pair<float, int>;

/// A 14 × 10 grid; tiles three columns apart on a row, rows two apart, are all free.
class BoardCombo : public BoardTest {
protected:
    // The subscriptions record events for the tests to compare afterwards. DelMakeGang is assigned
    // instead of subscribed, so it holds just this one handler, counted apart from the DelPlayGang
    // events.
    BoardCombo() {
        SetUpPlay();
        RunMainUpdate();
        SetUpGrid(14, 10, 2);
        Board().DelCallComboInfo.Subscribe([this](float left, int level) { combos.emplace_back(left, level); });
        DataModel::Instance().DelLevelClearCards.Subscribe([this] { ++clears; });
        Board().DelPlayGang.Subscribe([this] { ++gangs; });
        MissionDataModel::Instance().DelMakeGang = [this] { ++gangMissions; };
    }
    /// Faces laid out row by row on the free spots: rows 1, 3, 5 … and columns 0, 3, 6, 9.
    std::vector<BaseCard*> Lay(const std::vector<int>& faces) {
        std::vector<BaseCard*> tiles;
        // Tile i goes to row 1 + 2 × (i / 4) and column 3 × (i % 4): the sixth face, i = 5, lands
        // on row 3, column 3.
        for (std::size_t i = 0; i < faces.size(); ++i)
            tiles.push_back(PlaceAt(faces[i], 1 + 2 * static_cast<int>(i / 4), 3 * static_cast<int>(i % 4)));
        // Statuses are refreshed once the whole board stands, and the sounds are emptied so that
        // Sounds() starts with the test's own first tap.
        Board().UpdateUseableStatus(false);
        ClearSounds();
        return tiles;
    }
    // The taps run frames themselves, so game time moves on during a match and frame counts must
    // allow for it.
    void Match(const BaseCard* a, const BaseCard* b) {
        Tap(*a);
        Tap(*b);
    }
    bool InputOn() { return InputControlManager::Instance().IsEnable(); }
    // Compares the record itself, so another tile standing at the same layer and index does not
    // count.
    bool OnBoard(const BaseCard* t) { return Board().FindCard(t->Layer, t->Index) == t; }

    // Time left and level as reported; {-1, 0} marks the end of a combo.
    std::vector<ComboInfo> combos;
    int clears = 0;
    int gangs = 0;
    int gangMissions = 0;
};

// -- combos

TEST_F(BoardCombo, MatchesTwoSecondsApartRiseAndAPauseOfMoreThanTheComboTimeEndsIt) {
    // The two 30s stay unmatched, so the board is not emptied by the fourth match.
    auto t = Lay({1, 1, 2, 2, 3, 3, 4, 4, 30, 30});
    Frames(2);
    combos.clear();

    Match(t[0], t[1]);
    EXPECT_EQ(combos, (std::vector<ComboInfo>{{3.0f, 1}}));
    Frames(196);  // each match takes four frames: the next lands 2 s after this one
    Match(t[2], t[3]);
    Frames(196);
    Match(t[4], t[5]);
    EXPECT_EQ(DataModel::Instance().ComboLevel, 3);
    EXPECT_EQ(combos, (std::vector<ComboInfo>{{3.0f, 1}, {3.0f, 2}, {3.0f, 3}}));

    // 3.1 s, just past the 3.0 s that a match puts on the countdown.
    Frames(310);
    EXPECT_EQ(combos.back(), (ComboInfo{-1.0f, 0})) << "the combo ended during the pause";
    EXPECT_EQ(DataModel::Instance().ComboLevel, 0);
    EXPECT_LT(Board().ComboLeftTime(), 0);
    Match(t[6], t[7]);
    EXPECT_EQ(combos, (std::vector<ComboInfo>{{3.0f, 1}, {3.0f, 2}, {3.0f, 3}, {-1.0f, 0}, {3.0f, 1}}));
    // A match gives two sounds, one for the first tap and one for the combo level; the end of the
    // combo adds none.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Sound/picked", "Sound/combo1", "Sound/picked", "Sound/combo2", "Sound/picked",
                                                  "Sound/combo3", "Sound/picked", "Sound/combo1"}));
}

TEST_F(BoardCombo, SixQuickMatchesStopRisingAtFive) {
    auto t = Lay({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 30, 30});
    std::vector<int> levels;
    // With no frames between the matches beyond those of the taps, the 3 s countdown cannot run
    // out.
    for (int i = 0; i < 6; ++i) {
        Match(t[2 * i], t[2 * i + 1]);
        levels.push_back(DataModel::Instance().ComboLevel);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 5}));
    std::vector<std::string> comboSounds;
    // rfind with position 0 matches only at the start, so this keeps the names that begin with the
    // prefix.
    for (auto& s : Sounds())
        if (s.rfind("Sound/combo", 0) == 0) comboSounds.push_back(s);
    EXPECT_EQ(comboSounds, (std::vector<std::string>{"Sound/combo1", "Sound/combo2", "Sound/combo3", "Sound/combo4", "Sound/combo5",
                                                     "Sound/combo5"}));
}

// -- what starts a gang

struct TwoMatches {
    const char* name;
    int first[2];
    int second[2];
    bool gang;
};
void PrintTo(const TwoMatches& c, std::ostream* os) { *os << c.name; }

class GangTrigger : public BoardCombo, public ::testing::WithParamInterface<TwoMatches> {};

TEST_P(GangTrigger, OnlyTwoPairsOfOneOrdinaryFaceInARowStartAGang) {
    const TwoMatches& c = GetParam();
    // The 30s keep a free pair on the board after both matches, whichever way the case goes.
    auto t = Lay({c.first[0], c.first[1], c.second[0], c.second[1], 30, 30});
    Match(t[0], t[1]);
    // Read after the first match, so that only a clear caused by the second one can raise the
    // count.
    int clearsBefore = clears;
    Match(t[2], t[3]);

    EXPECT_EQ(gangs, c.gang ? 1 : 0);
    EXPECT_EQ(gangMissions, c.gang ? 1 : 0);
    EXPECT_EQ(InputOn(), !c.gang) << "a gang locks the input";
    bool gangSound = false;
    for (auto& s : Sounds()) gangSound = gangSound || s == DataModel::Sound::Sound_GANG;
    EXPECT_EQ(gangSound, c.gang);
    if (!c.gang) {
        EXPECT_GT(clears, clearsBefore) << "the run of faces is cleared";
        ASSERT_EQ(Board().MoveHistory().size(), 2u) << "only the second match is in the history";
        // The history runs from the newest tile back: the one tapped last is at 0.
        EXPECT_EQ(Board().MoveHistory()[0].targetsCardsList[0], t[3]);
        EXPECT_EQ(Board().MoveHistory()[1].targetsCardsList[0], t[2]);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, GangTrigger,
                         ::testing::Values(TwoMatches{"SeventeensTwice", {17, 17}, {17, 17}, true},
                                           TwoMatches{"SeventeensThenTwenties", {17, 17}, {20, 20}, false},
                                           TwoMatches{"FlowersTwice", {46, 47}, {48, 49}, false},
                                           TwoMatches{"OneSeasonFaceTwice", {42, 42}, {42, 42}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// -- the gang itself

TEST_F(BoardCombo, AGangTakesTheFreePairsInStackOrderAndLeavesDifferentGroupsAlone) {
    // Free when the gang starts: 3, 3, 3, 3, 9, 9, 43 and 47.
    auto t = Lay({17, 17, 17, 17, 3, 3, 9, 3, 9, 3, 43, 47});
    // Two pairs of 3s and one of 9s; 43 and 47 belong to different groups, so three pairs are all
    // the gang can take.
    BaseCard *three1 = t[4], *three2 = t[5], *nine1 = t[6], *three3 = t[7], *nine2 = t[8], *three4 = t[9];
    Match(t[0], t[1]);
    Frames(20);
    Match(t[2], t[3]);
    // The gang starts with the second match, so its timings are counted from this frame.
    const long long f = Time::FrameCount();

    // 99 frames and then one more pin the first pair to frame 100. The later pairs follow 30
    // frames apart, at 130 and 160, and the input returns at 190.
    Frames(99);
    EXPECT_TRUE(OnBoard(three1)) << "the gang waits 1 s";
    EXPECT_FALSE(InputOn());
    Frames(1);
    EXPECT_FALSE(OnBoard(three1));
    EXPECT_FALSE(OnBoard(three2)) << "the layer's first two 3s go first";
    EXPECT_TRUE(OnBoard(three3));
    Frames(30);
    EXPECT_FALSE(OnBoard(three3));
    EXPECT_FALSE(OnBoard(three4));
    EXPECT_TRUE(OnBoard(nine1));
    Frames(30);
    EXPECT_FALSE(OnBoard(nine1));
    EXPECT_FALSE(OnBoard(nine2));
    EXPECT_TRUE(OnBoard(t[10]));
    EXPECT_TRUE(OnBoard(t[11]));
    Frames(29);
    EXPECT_FALSE(InputOn()) << "one more wait after the last pair";
    Frames(1);
    EXPECT_TRUE(InputOn()) << "the gang ends after three pairs";
    EXPECT_EQ(Board().CardsOnBoard(), 2);
    EXPECT_TRUE(Board().MoveHistory().empty());

    // The last gang flight, started 1.6 s in, runs the victory test: only a season and a flower are left.
    Frames(static_cast<int>(f + 160 + 224 - Time::FrameCount()));
    // The third pair left at frame 160 and its flight lasts 225 frames, so at 160 + 224 nothing is
    // shown yet and the next frame brings the screen.
    EXPECT_TRUE(screens.empty());
    Frames(1);
    EXPECT_EQ(screens, (std::vector<std::string>{DataModel::UI::UI_STUCK}));
    EXPECT_FALSE(three1->cardObj) << "gang pairs give their display objects back";
}

TEST_F(BoardCombo, AGangTakesAtMostFivePairsWithTheInputLockedThroughout) {
    // Eight pairs are free besides the 17s, more than a gang takes, so the limit ends it and not a
    // lack of pairs.
    auto t = Lay({17, 17, 17, 17, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8});
    Match(t[0], t[1]);
    Frames(20);
    Match(t[2], t[3]);
    const long long f = Time::FrameCount();
    std::vector<long long> pairFrames;
    int onBoard = Board().CardsOnBoard();
    bool tapped = false;
    // The cap of 400 frames ends the loop with failed checks, instead of a hang, if the input
    // stays locked.
    while (InputControlManager::Instance().IsEnable() == false && Time::FrameCount() < f + 400) {
        // The tap runs frames of its own around frame 50, well before the first pair goes at 100,
        // so no removal is missed while it runs.
        if (!tapped && Time::FrameCount() >= f + 50) {
            Tap(*t[18]);  // a free tile, tapped while the gang waits
            tapped = true;
            continue;
        }
        App().Frame();
        if (Board().CardsOnBoard() != onBoard) {
            pairFrames.push_back(Time::FrameCount() - f);
            onBoard = Board().CardsOnBoard();
        }
    }
    // 100 + 30 × k for k from 0 to 4. The fifth pair ends the gang at once, without the further 30
    // frames spent when the pairs run out earlier.
    EXPECT_EQ(pairFrames, (std::vector<long long>{100, 130, 160, 190, 220}));
    EXPECT_EQ(Time::FrameCount() - f, 220) << "the input comes back with the fifth pair";
    EXPECT_EQ(Board().CardsOnBoard(), 6) << "three pairs stay";
    EXPECT_EQ(Board().SelectedCard(), nullptr) << "the tap during the gang did nothing";
    // Two tapped matches alone reach level 2, so the gang's pairs raise the combo as well, up to
    // its top level of 5.
    EXPECT_EQ(combos.back(), (ComboInfo{3.0f, 5}));
    EXPECT_TRUE(Board().MoveHistory().empty());
}

TEST_F(BoardCombo, UnloadingDuringAGangStopsItAndGivesTheInputBack) {
    auto t = Lay({17, 17, 17, 17, 1, 1, 2, 2, 3, 3});
    Match(t[0], t[1]);
    Frames(20);
    Match(t[2], t[3]);
    // Stops between the first pair at frame 100 and the second, due at 130, so the gang is cut off
    // half way.
    Frames(120);
    ASSERT_FALSE(InputOn());
    Board().UnLoadAllCards();
    EXPECT_TRUE(InputOn());
    int gangsSoFar = gangs;
    // Long enough for the remaining pairs and their 225-frame flights, had anything gone on
    // running.
    Frames(500);
    EXPECT_EQ(gangs, gangsSoFar);
    EXPECT_EQ(Board().MovingQueueLeftNum(), 0);
    EXPECT_TRUE(screens.empty());
}

}  // namespace
