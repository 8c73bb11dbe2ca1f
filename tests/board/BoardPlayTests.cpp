// Selection, matching and the match flight, played through the real input: mouse clicks at tile
// screen points on the headless desktop platform, frames of 0.01 s.
#include <gtest/gtest.h>

#include <cmath>

#include "BoardTest.h"
#include "data/ConfigLoader.h"
#include "data/DataModel.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "framework/AudioManager.h"
#include "framework/InputControlManager.h"

namespace {

// Plays tiles by clicking them and then counts frames to catch each stage of what follows. A tap
// selects a free tile, pairs it with the selected one or refuses it; a pair leaves the board's
// data at once, while its display objects still fly for 2.25 s, which is 225 frames. The board
// tests for victory or a jam only when no flight is left, and tests watch that through
// DelLevelOver, the screens shown and ResultStatus. Tiles are placed first, then Ready brings
// their statuses up to date, then the taps come. Tap runs frames of its own, so longer waits are
// measured from a stored Time::FrameCount().
constexpr const char* kPick = DataModel::Sound::Sound_Pick;
constexpr const char* kNoChoose = DataModel::Sound::Sound_NOCHOOSE;
// The marker is hidden by moving it here, so tests compare its position; the puff, in contrast, is
// switched on and off and is tested with ActiveSelf.
const Vector3 kHidden{999, 999, 999};

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

/// A 14 × 10 grid of two layers. Tiles three columns apart on one row are all free; rows are used
/// two apart.
class BoardPlay : public BoardTest {
protected:
    BoardPlay() {
        SetUpPlay();
        SetUpGrid(14, 10, 2);
    }
    /// Statuses as after a load, and a clean sound log.
    void Ready() {
        // Call this after the last PlaceAt, since statuses are worked out from the tiles then on
        // the grid. Clearing the log lets Sounds() list only what the test's own taps play.
        Board().UpdateUseableStatus(false);
        ClearSounds();
    }
    void Match(const BaseCard* a, const BaseCard* b) {
        Tap(*a);
        Tap(*b);
    }
    Node* Marker() { return RootsNamed("-2").at(0); }
    Node* Puff() { return RootsNamed("-4").at(0); }
    SpriteRenderer* Sprite(const BaseCard* t) { return t->sprite.Get(); }
};

// -- taps

struct SecondTap {
    // Becomes the suffix of the generated test's name, so it has to be unique and made of letters
    // and digits.
    const char* name;
    int selected;
    int tapped;
    bool pairs;
};
// GoogleTest finds this overload through the parameter's namespace and prints the name; without it
// a failure would show the struct as raw bytes.
void PrintTo(const SecondTap& c, std::ostream* os) { *os << c.name; }

class SecondTapOnAFreeTile : public BoardPlay, public ::testing::WithParamInterface<SecondTap> {};

TEST_P(SecondTapOnAFreeTile, MatchesWhenTheFacesPairAndElseMovesTheSelection) {
    const SecondTap& c = GetParam();
    BaseCard* a = PlaceAt(c.selected, 1, 0);
    BaseCard* b = PlaceAt(c.tapped, 1, 3);
    PlaceAt(30, 3, 0);  // a pair that stays, so the board never ends here
    PlaceAt(30, 3, 3);
    Ready();
    std::vector<int> added;
    // Collects the faces reported for matched tiles, in the order in which they are reported.
    DataModel::Instance().DelLevelAddCard.Subscribe([&](int face) { added.push_back(face); });

    Tap(*a);
    ASSERT_EQ(Board().SelectedCard(), a);
    ExpectNear(Marker()->Position(), a->cardObj->Position() + Vector3{0, 0, -0.1f}, "the marker sits on the selection");
    Tap(*b);

    if (c.pairs) {
        EXPECT_EQ(Board().SelectedCard(), nullptr);
        EXPECT_EQ(a->Status, CardStatus::Used);
        EXPECT_EQ(b->Status, CardStatus::Used);
        EXPECT_EQ(Board().FindCard(0, a->Index), nullptr) << "a matched tile leaves the board's data at once";
        EXPECT_EQ(Board().FindCard(0, b->Index), nullptr);
        // The tile stays visible during its flight, but with its collider off a click can no
        // longer hit it.
        EXPECT_FALSE(a->boxColider->Enabled());
        ASSERT_EQ(Board().MoveHistory().size(), 2u);
        EXPECT_EQ(Board().MoveHistory()[0].targetsCardsList[0], b) << "the tile tapped second goes in first";
        EXPECT_EQ(Board().MoveHistory()[1].targetsCardsList[0], a);
        // Reported in the same order as the history, second tap first: selecting 42 and tapping 45
        // gives 45, 42.
        EXPECT_EQ(added, (std::vector<int>{c.tapped, c.selected}));
        ExpectNear(Marker()->Position(), kHidden, "the marker is hidden");
    } else {
        EXPECT_EQ(Board().SelectedCard(), b);
        // Losing the selection leaves the first tile free and on the board, with nothing recorded
        // to undo.
        EXPECT_EQ(a->Status, CardStatus::CanUse);
        EXPECT_TRUE(Board().MoveHistory().empty());
        EXPECT_TRUE(added.empty());
        ExpectNear(Marker()->Position(), b->cardObj->Position() + Vector3{0, 0, -0.1f}, "the marker follows the selection");
        EXPECT_EQ(Sounds(), (std::vector<std::string>{kPick, kPick}));
    }
}

// The faces sit on the borders of the groups: 42 and 45 are the two ends of the seasons, 46 and 49
// those of the flowers, while 45 with 46 and 41 with 42 step across a border and must not pair.
INSTANTIATE_TEST_SUITE_P(Faces, SecondTapOnAFreeTile,
                         ::testing::Values(SecondTap{"SameOrdinaryFace", 12, 12, true}, SecondTap{"OtherOrdinaryFace", 12, 13, false},
                                           SecondTap{"TwoSeasons42And45", 42, 45, true}, SecondTap{"SeasonThenFlower45And46", 45, 46, false},
                                           SecondTap{"TwoFlowers46And49", 46, 49, true}, SecondTap{"OrdinaryThenSeason", 41, 42, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardPlay, TappingTheSelectedTileAgainDeselectsItWithoutAShake) {
    BaseCard* a = PlaceAt(5, 1, 0);
    PlaceAt(5, 1, 3);
    Ready();
    Vector3 home = a->cardObj->Position();

    Tap(*a);
    Tap(*a);
    EXPECT_EQ(Board().SelectedCard(), nullptr);
    ExpectNear(Marker()->Position(), kHidden, "the marker is hidden");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kPick, kNoChoose}));
    EXPECT_FALSE(a->IsVib) << "a free tile does not shake";
    // Ten frames are 0.1 s, enough for a shake to be under way had one been started.
    Frames(10);
    ExpectNear(a->cardObj->Position(), home, "the tile has not moved");
}

TEST_F(BoardPlay, ABlockedTileShakesOnceEvenWhenTappedAgainDuringItsShake) {
    BaseCard* free = PlaceAt(5, 3, 0);
    PlaceAt(5, 3, 3);
    PlaceAt(7, 1, 0);
    // Columns 0, 2 and 4 put a neighbour two columns away on each side, which is what blocks the
    // middle tile; the pair in row 3 stands three columns apart and stays free.
    BaseCard* blocked = PlaceAt(8, 1, 2);  // neighbours on both sides
    PlaceAt(9, 1, 4);
    Ready();
    ASSERT_EQ(blocked->Status, CardStatus::Fixed);
    Vector3 home = blocked->cardObj->Position();

    Tap(*free);
    Tap(*blocked);
    // The shake is timed from this frame because the second tap below also uses up frames. At 49
    // frames, 0.49 s, it must still run, and one frame later it must be over.
    const long long shakeStart = Time::FrameCount();
    EXPECT_EQ(Board().SelectedCard(), nullptr) << "a blocked tile clears the selection";
    ExpectNear(Marker()->Position(), kHidden, "the marker is hidden");
    EXPECT_TRUE(blocked->IsVib);

    Frames(18);
    Tap(*blocked);  // 0.2 s into the shake
    // The refusal sound plays for both taps on the blocked tile, though only the first one starts
    // a shake.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kPick, kNoChoose, kNoChoose}));
    // One shake of 0.5 s from the first tap: a second one would still run 0.5 s after the second tap.
    Frames(static_cast<int>(shakeStart + 49 - Time::FrameCount()));
    EXPECT_TRUE(blocked->IsVib);
    Frames(1);
    EXPECT_FALSE(blocked->IsVib) << "the shake ends 0.5 s after the first tap";
    ExpectNear(blocked->cardObj->Position(), home, "the shake puts the tile back");
}

TEST_F(BoardPlay, ATapOverAScreenWidgetChangesNothing) {
    BaseCard* a = PlaceAt(5, 1, 0);
    BaseCard* b = PlaceAt(5, 1, 3);
    Ready();
    Tap(*a);
    // The event system now reports a widget under every screen point, and the board has to leave
    // such taps alone.
    ui::EventSystem::Current()->AddHitTest([](Vector2) { return true; });  // a screen over the whole board
    ClearSounds();

    // Without the widget this tap would match the pair, and the next one, on the selected tile,
    // would deselect it.
    Tap(*b);
    Tap(*a);
    EXPECT_EQ(Board().SelectedCard(), a);
    EXPECT_EQ(b->Status, CardStatus::CanUse);
    EXPECT_TRUE(Board().MoveHistory().empty());
    EXPECT_TRUE(Sounds().empty());
    ExpectNear(Marker()->Position(), a->cardObj->Position() + Vector3{0, 0, -0.1f}, "the marker stays");
}

TEST_F(BoardPlay, ATapBesideTheBoardKeepsTheSelectionAndAHitOnAnythingElseClearsIt) {
    BaseCard* a = PlaceAt(5, 1, 0);
    PlaceAt(5, 1, 3);
    Ready();
    Tap(*a);

    App().Click({2, 2});  // the screen's corner: the ray hits nothing
    EXPECT_EQ(Board().SelectedCard(), a);

    Node* sign = GetScene().CreateNode("Sign");
    sign->SetPosition({4, -8, 0});
    // The collider makes the sign something the click's ray can hit, although it is no tile. That
    // is the difference from the click in the corner, which hits nothing and keeps the selection.
    sign->AddComponent<BoxCollider>();
    // The world position is turned into screen coordinates so that the click's ray passes through
    // the sign.
    Vector3 p = Camera::Main()->WorldToScreenPoint(sign->Position());
    App().Click({p.x, p.y});
    EXPECT_EQ(Board().SelectedCard(), nullptr);
    ExpectNear(Marker()->Position(), kHidden, "the marker is hidden");
}

TEST_F(BoardPlay, TheMarkerFadesInOverAlphaTimeAndSettlesItsScaleOverPickTime) {
    BaseCard* a = PlaceAt(5, 1, 3, 1);
    PlaceAt(5, 5, 3);
    Ready();
    Tap(*a);
    auto* sr = Marker()->GetComponent<SpriteRenderer>();
    EXPECT_FLOAT_EQ(sr->GetColor().a, 0.1f);
    EXPECT_FLOAT_EQ(Marker()->LocalScale().x, 1.2f);
    // The marker takes the draw order of its tile. This one is on layer 1 at row 1, column 3, so
    // the order is 1000 + 12 + 2 = 1014.
    EXPECT_EQ(sr->SortingOrder(), Board().AssignSortingOrder(*a));

    Frames(9);
    EXPECT_GT(Marker()->LocalScale().x, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Marker()->LocalScale().x, 1.0f) << "scale 1.2 to 1 in 0.1 s";
    // Together with the ten frames above this makes 119, one short of the 1.2 s at which the fade
    // is complete.
    Frames(109);
    EXPECT_LT(sr->GetColor().a, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(sr->GetColor().a, 1.0f) << "alpha 0.1 to 1 in 1.2 s";
}

// -- the match flight

TEST_F(BoardPlay, TheMatchFlightRunsItsTimelineAndEndsAt225Seconds) {
    // The tile tapped first stands on the right, so the test shows that the sides of the flight
    // follow the positions and not the order of the taps.
    BaseCard* a = PlaceAt(5, 3, 6);
    BaseCard* b = PlaceAt(5, 3, 0);
    PlaceAt(30, 7, 0);
    PlaceAt(30, 7, 3);
    Ready();
    Vector3 pa = a->cardObj->Position(), pb = b->cardObj->Position();
    Vector3 mid = (pa + pb) * 0.5f;
    // The tiles meet with their centres 0.57 to either side of the midpoint, 1.14 apart.
    Vector3 leftSpot = mid - Vector3{0.57f, 0, 0}, rightSpot = mid + Vector3{0.57f, 0, 0};

    Match(a, b);  // b stands left of a
    const long long f = Time::FrameCount();
    // Both orders lie far above those of resting tiles, which on this grid reach at most 1000 + 36
    // + 26 = 1062, so the pair flies over the board. The right tile is drawn over the left one.
    EXPECT_EQ(Sprite(b)->SortingOrder(), 29999);
    EXPECT_EQ(Sprite(a)->SortingOrder(), 30001);
    // A flight counts itself only when its timeline starts, so one frame has to pass before the
    // queue shows it and undo is refused.
    Frames(1);
    EXPECT_EQ(Board().MovingQueueLeftNum(), 1);
    EXPECT_FALSE(Board().CanPlayBack());

    // With the frame above this is the 25th. Each tile is now 1.5 beyond its meeting spot, on its
    // own side.
    Frames(24);  // 0.25 s
    ExpectNear(b->cardObj->Position(), leftSpot - Vector3{1.5f, 0, 0}, "out to the left");
    ExpectNear(a->cardObj->Position(), rightSpot + Vector3{1.5f, 0, 0}, "out to the right");
    Frames(99);
    EXPECT_FALSE(Puff()->ActiveSelf());
    Frames(1);  // 1.25 s
    ExpectNear(b->cardObj->Position(), leftSpot, "met edge to edge");
    ExpectNear(a->cardObj->Position(), rightSpot, "met edge to edge");
    EXPECT_TRUE(Puff()->ActiveSelf());
    ExpectNear(Puff()->Position(), mid, "the puff between them");
    Frames(50);  // 1.75 s
    EXPECT_FLOAT_EQ(Sprite(a)->MaterialAlpha(), 0);
    EXPECT_FLOAT_EQ(a->cardObj->LocalScale().x, 0.5f);
    // Frame 224 after the match is the last one on which the flight still counts; the 225th ends
    // it.
    Frames(static_cast<int>(f + 224 - Time::FrameCount()));
    EXPECT_EQ(Board().MovingQueueLeftNum(), 1);
    EXPECT_TRUE(Puff()->ActiveSelf());
    Frames(1);  // 2.25 s
    EXPECT_EQ(Board().MovingQueueLeftNum(), 0);
    EXPECT_TRUE(Board().CanPlayBack());
    EXPECT_FALSE(Puff()->ActiveSelf()) << "the puff goes 1 s after it came";
    EXPECT_TRUE(a->cardObj) << "a matched tile keeps its display object for undo";
}

TEST_F(BoardPlay, OverlappingFlightsTestForVictoryOnlyWhenTheSecondEndsAndTheLastPairWins) {
    BaseCard* a = PlaceAt(5, 1, 0);
    BaseCard* b = PlaceAt(5, 1, 3);
    BaseCard* c = PlaceAt(6, 3, 0);
    BaseCard* d = PlaceAt(6, 3, 3);
    Ready();
    int over = 0;
    // Counts the level-over events, so that a second ending would show as well as a missing one.
    DataModel::Instance().DelLevelOver.Subscribe([&] { ++over; });

    Match(a, b);
    const long long first = Time::FrameCount();
    Frames(100);
    Match(c, d);
    const long long second = Time::FrameCount();
    // The data is empty as soon as the second pair is matched, while both flights are in the air.
    // An empty board alone must therefore not count as a win.
    EXPECT_EQ(Board().CardsOnBoard(), 0);

    // The first flight ends at its own 225th frame. The second started over 100 frames later, so
    // it still holds the verdict back.
    Frames(static_cast<int>(first + 225 - Time::FrameCount()));
    EXPECT_EQ(Board().MovingQueueLeftNum(), 1) << "the first flight has ended, the second runs";
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Continue);
    EXPECT_EQ(over, 0);
    Frames(static_cast<int>(second + 224 - Time::FrameCount()));
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(screens.empty());
    Frames(1);
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(screens, (std::vector<std::string>{DataModel::UI::UI_RESULT}));
    EXPECT_TRUE(InputControlManager::Instance().IsEnable());
    // A further 3 s, longer than a whole flight, would bring out a late second ending.
    Frames(300);
    EXPECT_EQ(over, 1) << "the level ends once";
}

TEST_F(BoardPlay, AFlightLaunchedAsAnotherEndsKeepsTheVerdictForItsOwnEnd) {
    // The last pair is matched between the frames, just before the frame in which the first
    // flight ends: the new flight counts itself only once its timeline has started, so the first
    // one's end must not take the board, already empty, for won.
    BaseCard* a = PlaceAt(5, 1, 0);
    BaseCard* b = PlaceAt(5, 1, 3);
    BaseCard* c = PlaceAt(6, 3, 0);
    BaseCard* d = PlaceAt(6, 3, 3);
    Ready();
    int over = 0;
    DataModel::Instance().DelLevelOver.Subscribe([&] { ++over; });
    // Hands the touch straight to the board, because Tap would run frames and the match could not
    // be placed exactly between two of them.
    auto tapBetweenFrames = [&](const BaseCard& t) { Board().OnTouchCardsEnd(ScreenPointOf(t)); };

    tapBetweenFrames(*a);
    tapBetweenFrames(*b);
    // Stops one frame short of the end of the first flight, so the next match falls just before
    // the frame that ends it.
    Frames(224);
    ASSERT_EQ(Board().MovingQueueLeftNum(), 1);
    tapBetweenFrames(*c);
    tapBetweenFrames(*d);
    ASSERT_EQ(Board().CardsOnBoard(), 0);
    Frames(1);  // the first flight ends
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(screens.empty());
    // The second flight was launched before the single frame above and has used it up, so it ends
    // 224 frames from here; the last frame is to spare.
    Frames(225);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(screens, (std::vector<std::string>{DataModel::UI::UI_RESULT})) << "the level is won once, when the last flight ends";
}

// -- unloading in the middle of play (run under AddressSanitizer: nothing may touch a freed record)

TEST_F(BoardPlay, UnloadingMidFlightStopsEveryFlightShakeAndReturn) {
    BaseCard* a = PlaceAt(5, 1, 0);
    BaseCard* b = PlaceAt(5, 1, 3);
    BaseCard* c = PlaceAt(6, 3, 0);
    BaseCard* d = PlaceAt(6, 3, 3);
    PlaceAt(7, 5, 0);
    BaseCard* blocked = PlaceAt(8, 5, 2);
    PlaceAt(9, 5, 4);
    BaseCard* e = PlaceAt(30, 7, 0);
    PlaceAt(30, 7, 3);
    Ready();
    int over = 0;
    DataModel::Instance().DelLevelOver.Subscribe([&] { ++over; });

    Match(a, b);
    // The flight has to end first, as undo is refused while one runs. Two steps then bring back
    // both tiles, since each matched tile has its own entry in the history.
    Frames(225);
    Board().PlayBackStep(2);  // a and b fly home
    Match(c, d);
    Tap(*e);
    Tap(*blocked);
    // A few frames get the return of a and b, the flight of c and d and the shake of the blocked
    // tile under way, so unloading has to cut off all three.
    Frames(5);
    Board().UnLoadAllCards();
    EXPECT_EQ(Board().MovingQueueLeftNum(), 0);
    EXPECT_FALSE(Board().CanPlayBack());
    EXPECT_TRUE(Board().PlayBackedList().empty());
    EXPECT_EQ(DataModel::Instance().ComboLevel, 0);
    // These 4 s outlast a flight of 2.25 s and a shake of 0.5 s. A flight that still reached its
    // end would find an empty board and could report a win, which the counter and the screen list
    // would show.
    Frames(400);
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(screens.empty());
    EXPECT_EQ(Board().MovingQueueLeftNum(), 0);

    // The next level plays through to its end.
    WriteLevel(3, 4, 6, {{7, 10}}, 1);
    ASSERT_TRUE(Load(3));
    std::vector<BaseCard*> tiles;
    // The tiles are collected anew from the loaded board; pointers to the earlier tiles must not
    // be used after the unload.
    for (auto& [layer, layerTiles] : Board().CurrentAllLevelsCards())
        for (auto& [index, tile] : layerTiles) tiles.push_back(tile);
    ASSERT_EQ(tiles.size(), 2u);
    Match(tiles[0], tiles[1]);
    Frames(225);
    EXPECT_EQ(DataModel::Instance().ResultStatus, ResultStatus::Success);
    // The handler has been subscribed since before the unload, so a total of 1 means that only the
    // new level ended.
    EXPECT_EQ(over, 1);
}

// -- sounds

TEST_F(BoardPlay, AMissingSoundIsLoggedOnceAndPlayGoesOn) {
    // Every clip now fails to load, which sends each request for a sound down the error path.
    AudioManager::Instance().LoadResourceFunc = [](const std::string&) { return nullptr; };
    BaseCard* a = PlaceAt(5, 1, 0);
    BaseCard* b = PlaceAt(5, 1, 3);
    PlaceAt(6, 3, 0);
    PlaceAt(6, 3, 3);
    Ready();

    Tap(*a);
    Tap(*a);
    // Three taps on one tile select, deselect and select again. The pick sound is thus asked for
    // more than once, yet its error must be logged a single time.
    Tap(*a);
    EXPECT_EQ(Board().SelectedCard(), a) << "selection works without its sound";
    Tap(*b);
    // The match has been made, but its flight does not count itself before the next frame.
    EXPECT_EQ(Board().MovingQueueLeftNum(), 0);
    Frames(1);
    EXPECT_EQ(Board().MovingQueueLeftNum(), 1) << "the match goes on";
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(AudioManager::LOAD_ERROR) + kPick), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(AudioManager::LOAD_ERROR) + kNoChoose), 1);
    EXPECT_TRUE(Sounds().empty());
}

}  // namespace

TEST_F(BoardPlay, TheShippedRefusalShakeTremblesWithinTheTilesOwnEdge) {
    // The shipped configuration, not the defaults: a refused tile must not be thrown over its
    // neighbours. Its edge is one layer's shift deep, the narrower side of which bounds the shake.
    ConfigLoader::BuildConfigNode(GetScene(), std::string(PAGODA_SOURCE_DIR) + "/assets/" + ConfigLoader::CONFIG_FILE);
    PlaceAt(7, 1, 0);
    BaseCard* blocked = PlaceAt(8, 1, 2);
    PlaceAt(9, 1, 4);
    Ready();
    ASSERT_EQ(blocked->Status, CardStatus::Fixed);
    const Vector3 home = blocked->cardObj->Position();
    Tap(*blocked);
    ASSERT_TRUE(blocked->IsVib);
    float farthest = 0;
    // The distance is taken on every frame because the peak matters: the tile ends at home, so a
    // single look at the end would say nothing about how far it went.
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        Vector3 d = blocked->cardObj->Position() - home;
        farthest = std::max(farthest, std::sqrt(d.x * d.x + d.y * d.y));
    }
    // The lower bound keeps the test from passing with a shake that is too small or missing.
    EXPECT_GT(farthest, 0.02f) << "it still trembles";
    EXPECT_LT(farthest, CardManager::CARDS_XOFFSET) << "within its own edge";
    ExpectNear(blocked->cardObj->Position(), home, "back in place");
}

TEST_F(BoardPlay, MatchingTheLastFreePairOfAJammedBoardEndsTheLevelAsStuck) {
    // A free pair beside two stacks of two, a 6 over a 7 and a 7 over a 6: once the pair has gone
    // no free pair is left. The board says so when the flight lands: the record's stuck type, the
    // level-over event and the stuck screen, with the result still open.
    BaseCard* a = PlaceAt(5, 1, 0);
    BaseCard* b = PlaceAt(5, 1, 3);
    PlaceAt(7, 5, 0);
    // The last argument puts this tile on layer 1, right over the 7. Only the upper 6 here and the
    // upper 7 of the other stack are free, and they do not pair, while their partners lie covered.
    PlaceAt(6, 5, 0, 1);
    PlaceAt(6, 9, 0);
    PlaceAt(7, 9, 0, 1);
    Ready();
    DataModel& record = DataModel::Instance();
    // Starts from another value, so that GameStuck below can only come from the board having
    // written it.
    record.CurrentStuckType = DataModel::StuckType::Hint;
    int over = 0;
    record.DelLevelOver.Subscribe([&] { ++over; });
    Match(a, b);
    Frames(200);
    EXPECT_EQ(over, 0) << "not while the flight runs";
    EXPECT_TRUE(screens.empty());
    // This passes frame 225, where the flight ends and the board is tested; the 200 frames before
    // it stop short of that.
    Frames(30);
    EXPECT_EQ(record.CurrentStuckType, DataModel::StuckType::GameStuck);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(screens, (std::vector<std::string>{DataModel::UI::UI_STUCK}));
    EXPECT_EQ(record.ResultStatus, ResultStatus::Continue);
    EXPECT_FALSE(Board().CheckCardsCanContinue());
}
