// The generator: the same seed gives the same bytes, every shape builds sound layers at every
// size, and the plan keeps to the set's rules (a gentle prologue, rising chapters).
#include <gtest/gtest.h>

#include <set>

#include "levelcommon/LevelChecks.h"
#include "levelcommon/LevelFile.h"
#include "levelgen/LevelGenerator.h"
#include "levelgen/LevelPlanner.h"
#include "levelgen/ShapeLibrary.h"
#include "levelgen/StackOps.h"

using namespace LevelTools;

namespace {

// The layouts are compared as the text that would be written to disk, so a difference in any
// written field counts, not just a difference in the tiles. The recipe is not part of this text.
std::vector<std::string> Files(const std::vector<LevelGenerator::Built>& built) {
    std::vector<std::string> out;
    for (const auto& level : built) out.push_back(LevelFile::Write(level.layout));
    return out;
}

constexpr int SAMPLE = 24;  // enough levels to cover the prologue and the start of chapter 1

}  // namespace

TEST(LevelGenerator, TheSameSeedGivesTheSameBytes) {
    // Two separate generators are built from seed 7, so the equality cannot come from state kept
    // inside one object.
    EXPECT_EQ(Files(LevelGenerator(7).BuildAll(SAMPLE)), Files(LevelGenerator(7).BuildAll(SAMPLE)));
}

TEST(LevelGenerator, AnotherSeedGivesAnotherSet) {
    EXPECT_NE(Files(LevelGenerator(7).BuildAll(SAMPLE)), Files(LevelGenerator(8).BuildAll(SAMPLE)));
}

TEST(LevelGenerator, EveryBuiltLevelPassesTheChecks) {
    for (const auto& built : LevelGenerator(11).BuildAll(SAMPLE)) {
        LevelChecks::Options options;
        // The expected number is taken from the layout itself, so this loop tests the board and
        // its counts, not the numbering of the levels.
        options.expectedLevelId = built.layout.LevelID;
        auto faults = LevelChecks::Check(built.layout, "generated", options);
        // The message calls front() on a list that is empty when the level passes. This works
        // because gtest evaluates the streamed text only after the expectation has failed.
        EXPECT_TRUE(faults.empty()) << "level " << built.layout.LevelID << ": " << faults.front().Message();
    }
}

TEST(LevelGenerator, NoTwoLevelsShareABoard) {
    auto built = LevelGenerator().BuildAll(SAMPLE);
    // Starting b at a + 1 compares each pair once and never a level with itself. The column count
    // belongs to the comparison because a tile is stored as row * columns + column: index 10 is
    // (1, 1) on a board 9 wide but (2, 0) on one 5 wide, so equal lists alone do not mean equal
    // boards.
    for (std::size_t a = 0; a < built.size(); ++a)
        for (std::size_t b = a + 1; b < built.size(); ++b)
            EXPECT_FALSE(built[a].layout.IndexListPerLayerList == built[b].layout.IndexListPerLayerList &&
                         built[a].layout.ColNum == built[b].layout.ColNum)
                << "levels " << a + 1 << " and " << b + 1 << " are the same board";
}

// The fairness judge refuses a candidate; the next one takes its place, and the record of the
// refusal alone rebuilds the same set without asking the judge again.
TEST(LevelGenerator, ARefusedCandidateIsPassedOverAndTheRecordRebuildsTheSet) {
    // Four levels put the refusal at level 3 with levels on both sides of it, so the test sees
    // what comes before and what follows.
    constexpr int LEVELS = 4;
    const auto plain = LevelGenerator().BuildAll(LEVELS);
    std::set<std::string> refused;
    LevelGenerator judged;
    judged.SetJudge([&](const LevelLayout& level, const std::string& recipe) {
        // Only the first candidate offered for level 3 is turned down. Once the set holds a recipe
        // the judge accepts everything, so the build settles on the next candidate.
        if (level.LevelID != 3 || !refused.empty()) return true;
        refused.insert(recipe);
        return false;
    });
    const auto fair = judged.BuildAll(LEVELS);
    // This has to be an ASSERT: the next line dereferences begin(), which is undefined on an empty
    // set.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(*refused.begin(), plain[2].recipe) << "the judge saw level 3's first choice";
    EXPECT_NE(fair[2].recipe, plain[2].recipe);
    EXPECT_EQ(fair[1].recipe, plain[1].recipe) << "the levels before the refusal are untouched";

    // This generator has no judge, only the list of refused recipes. Comparing whole files also
    // covers level 4, which is built after the refusal.
    LevelGenerator recorded;
    recorded.SetRefused(refused);
    EXPECT_EQ(Files(recorded.BuildAll(LEVELS)), Files(fair));
}

TEST(LevelGenerator, TheRecordOfRefusalsIsReadLineByLine) {
    // The text mixes the forms a hand-edited record can take: a heading, a remark after the
    // recipe, a blank line, an indented line and a recipe commented out with a leading #.
    const std::string text = "# refused candidates\n"
                             "12:heart:3:2:1 190/200 proven solvable\n"
                             "\n"
                             "   40:wave:2:3:0\n"
                             "#13:ring:0:2:0 a comment\n";
    // The recipe ends at the first space, so "190/200 proven solvable" is dropped, and level 13 is
    // absent because its line starts with #.
    EXPECT_EQ(LevelGenerator::ReadRefused(text), (std::set<std::string>{"12:heart:3:2:1", "40:wave:2:3:0"}));
}

TEST(LevelGenerator, PlainRectanglesAreToldFromOtherOutlines) {
    struct Case {
        const char* what;
        Cells layer;
        bool rectangle;
    };
    // Coordinates count half tiles, so neighbours in a row stand 2 apart. The second block starts
    // away from the origin, which must not matter. The cut block and the ring each hold 8 of 9
    // tiles, and in the half-tile case the columns are 0, 2, 4 above 1, 3. An empty layer is not a
    // rectangle.
    const std::vector<Case> cases = {
        {"a 3 x 2 block", StackOps::Rect(0, 0, 3, 2), true},
        {"a single row", StackOps::Rect(2, 5, 4, 1), true},
        {"a block with a corner off", [] { Cells c = StackOps::Rect(0, 0, 3, 3); c.erase({0, 0}); return c; }(), false},
        {"rows half a tile apart", StackOps::Art({"###", ">##"}), false},
        {"a ring", StackOps::Art({"###", "#.#", "###"}), false},
        {"nothing", Cells{}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelGenerator::PlainRectangle(c.layer), c.rectangle) << c.what;
}

TEST(LevelGenerator, AnOutlineIsTheBottomLayerWhereverItStands) {
    const Stack heart{StackOps::Art({".#.#.", "#####", ".###.", "..#.."}), StackOps::Art({">.##"})};
    Stack moved = heart;
    for (Cells& layer : moved) {
        Cells shifted;
        // The moved cells go into a new set that then replaces the layer, so the set being walked
        // is not altered during the loop.
        for (const Cell& p : layer) shifted.insert({p.r + 4, p.c + 6});
        layer = shifted;
    }
    EXPECT_EQ(LevelGenerator::Outline(moved), LevelGenerator::Outline(heart));
    EXPECT_EQ(LevelGenerator::Outline(Stack{heart.front()}), LevelGenerator::Outline(heart)) << "upper layers are not the outline";
    // The flag is lopsided on purpose. The heart is the same on both sides, so its mirror image
    // would have the same outline and prove nothing here.
    const Stack flag{StackOps::Art({"###", "#..", "#.."})};
    EXPECT_NE(LevelGenerator::Outline(StackOps::MirrorCols(flag)), LevelGenerator::Outline(flag)) << "a mirrored figure is a variation of its own";
}

TEST(LevelGenerator, ANameAlreadyTakenGetsTheNextNumeral) {
    // One set serves all the cases, and the test never adds to it, so UniqueName must record each
    // name it hands out. The order matters: Crane between the Koi cases shows that numerals are
    // counted per title.
    std::set<std::string> taken;
    struct Case {
        const char* title;
        const char* name;
    };
    for (const Case& c : {Case{"Koi", "Koi"}, Case{"Koi", "Koi II"}, Case{"Crane", "Crane"}, Case{"Koi", "Koi III"}})
        EXPECT_EQ(LevelGenerator::UniqueName(c.title, taken), c.name);
}

TEST(LevelGenerator, OffsetsPutTheBoardsMiddleAtTheOrigin) {
    for (const auto& built : LevelGenerator().BuildAll(SAMPLE)) {
        auto [cx, cy] = LevelChecks::DrawnCentre(built.layout);
        // The offset must cancel the drawn centre on each axis. The tolerance only absorbs
        // floating-point rounding.
        EXPECT_NEAR(cx + built.layout.GridOffsetX, 0.0, 0.001) << "level " << built.layout.LevelID;
        EXPECT_NEAR(cy + built.layout.GridOffsetY, 0.0, 0.001) << "level " << built.layout.LevelID;
    }
}

// Every shape, at every size and depth, must lay tiles of a layer apart and every upper tile on
// the layer below once settled; a shape that broke this would only be caught when it happened to
// be picked for a level.
TEST(ShapeLibrary, EveryShapeBuildsSoundLayersAtEverySize) {
    for (const ShapeInfo& shape : ShapeLibrary::All()) {
        for (int size = 0; size <= shape.maxSize; ++size)
            for (int depth = 1; depth <= 6; ++depth)
                for (std::uint64_t variant = 0; variant < 4; ++variant) {
                    // The seed depends on variant and size alone, so a failure can be repeated.
                    // Variant 2 at size 3 gives 2 * 7919 + 3 = 15841.
                    GenRandom random(variant * 7919 + static_cast<std::uint64_t>(size));
                    Stack stack = shape.build(size, depth, random);
                    // A shape may return tiles that lack support, so the stack is judged after
                    // settling, not as built.
                    StackOps::Settle(stack);
                    StackOps::Normalise(stack);
                    ASSERT_FALSE(stack.empty()) << shape.name << " size " << size << " builds nothing";
                    // Fewer layers than asked for are accepted, since settling can empty an upper
                    // layer; more are not.
                    EXPECT_LE(static_cast<int>(stack.size()), depth) << shape.name << " size " << size;
                    // Only the level number is filled in, so faults that concern the plan's other
                    // figures mean nothing here. That is why the loop below counts just the faults
                    // of tile placement.
                    LevelPlan plan;
                    plan.level = 1;
                    LevelLayout level = LevelGenerator::ToLayout(stack, plan);
                    LevelChecks::Options options;
                    options.proveClearable = false;
                    for (const LevelFault& fault : LevelChecks::Check(level, shape.name, options)) {
                        const bool structural = fault.kind == FaultKind::Overlap || fault.kind == FaultKind::Floating ||
                                                fault.kind == FaultKind::HiddenUnderHigherLayer ||
                                                fault.kind == FaultKind::BlockOutsideGrid ||
                                                fault.kind == FaultKind::DuplicateCentre ||
                                                fault.kind == FaultKind::EmptyLayer;
                        EXPECT_FALSE(structural) << shape.name << " size " << size << " depth " << depth << ": "
                                                 << fault.Message();
                    }
                }
    }
}

TEST(ShapeLibrary, UnknownNamesAreRefused) { EXPECT_THROW(ShapeLibrary::Find("spaceship"), std::invalid_argument); }

// Every shape names the levels made from it, and a drawn figure with a name per drawing (a
// number) names each drawing by its own title.
TEST(ShapeLibrary, EveryShapeHasTitlesForItsLevels) {
    std::set<std::string> names;
    for (const ShapeInfo& shape : ShapeLibrary::All()) {
        EXPECT_TRUE(names.insert(shape.name).second) << "two shapes are named " << shape.name;
        // An ASSERT, because the title lookup below takes a remainder by this size and would
        // divide by zero.
        ASSERT_FALSE(shape.titles.empty()) << shape.name;
        for (const std::string& title : shape.titles) EXPECT_FALSE(title.empty()) << shape.name;
        // With sizesPerTitle at 0 the first argument picks the title and wraps round: with three
        // titles 1 gives the second, with a single title it gives that one again.
        if (shape.sizesPerTitle == 0) {
            EXPECT_EQ(shape.Title(1, 0), shape.titles[1 % shape.titles.size()]) << shape.name;
        }
    }
    const ShapeInfo& digit = ShapeLibrary::Find("digit");
    // Sizes 0 to sizesPerTitle - 1 share one drawing, and the next size starts another. The first
    // argument, 0 or 5, does not change the name.
    EXPECT_NE(digit.Title(0, 0), digit.Title(0, digit.sizesPerTitle)) << "each drawn number has its own name";
    EXPECT_EQ(digit.Title(0, 0), digit.Title(5, digit.sizesPerTitle - 1)) << "variations of one number keep its name";
}

TEST(StackOps, RaisingRulesRestOnTheLayerBelow) {
    Cells square = StackOps::Rect(0, 0, 3, 3);
    // A 3 x 3 block has centres at 0, 2 and 4, so a tile at (1, 1) rests on the four around it.
    // PairH and PairV rest a tile on two neighbours instead, and Erode4 keeps the one tile with a
    // neighbour on all four sides.
    EXPECT_EQ(StackOps::Quad(square), (Cells{{1, 1}, {1, 3}, {3, 1}, {3, 3}}));
    EXPECT_EQ(StackOps::PairH(StackOps::Rect(0, 0, 3, 1)), (Cells{{0, 1}, {0, 3}}));
    EXPECT_EQ(StackOps::PairV(StackOps::Rect(0, 0, 1, 3)), (Cells{{1, 0}, {3, 0}}));
    EXPECT_EQ(StackOps::Erode4(square), (Cells{{2, 2}}));
    // Each character is two columns wide and each line two rows high. A leading > takes no place
    // of its own but shifts its row by one column, half a tile.
    EXPECT_EQ(StackOps::Art({"#.#", ">##"}), (Cells{{0, 0}, {0, 4}, {2, 1}, {2, 3}}));
    // Rows are centred on each other, so a row of two under a row of one reaches column -1;
    // negative columns are valid at this stage.
    EXPECT_EQ(StackOps::Rows({1, 2}, 0), (Cells{{0, 0}, {2, -1}, {2, 1}}));
}

TEST(StackOps, SettleDropsFloatingAndFalselyBuriedTiles) {
    Stack stack{{{0, 0}, {0, 2}, {0, 4}}, {{0, 2}}, {{0, 1}, {6, 6}}};
    // (6, 6) floats; (0, 1) on layer 2 rests on (0, 2) but covers (0, 0), which layer 1 leaves open.
    StackOps::Settle(stack);
    // Both tiles of the top layer go, and the emptied layer is removed with them.
    EXPECT_EQ(stack, (Stack{{{0, 0}, {0, 2}, {0, 4}}, {{0, 2}}}));
}

TEST(LevelPlanner, ThePrologueTeachesGently) {
    auto plans = LevelPlanner::Plan(30);
    for (int level = 1; level <= 10; ++level) {
        const LevelPlan& plan = plans[static_cast<std::size_t>(level - 1)];
        EXPECT_GE(plan.minTiles, 8) << level;
        EXPECT_LE(plan.maxTiles, 30) << level;
        EXPECT_LE(plan.maxLayers, 2) << level;
        // Comparing the two conditions tests both directions: no flowers in levels 1 to 5, and at
        // least one in 6 to 10.
        EXPECT_EQ(plan.flowerNum > 0, level >= 6) << level;
    }
}

TEST(LevelPlanner, FacesAndTimeFollowTheTileCount) {
    LevelPlan plan;
    plan.flowerNum = 2;
    plan.pairsPerFace = 2.0;
    plan.secondsPerPair = 4.0;
    // 40 tiles, 2 flower pairs: 18 ordinary pairs, two per face.
    EXPECT_EQ(LevelPlanner::ColorNumFor(plan, 40), 9);
    // Never more faces than the loader can give a pair each, never more than 42.
    plan.pairsPerFace = 0.5;
    // Half a pair per face would ask for 36 faces, but 18 ordinary pairs can fill only 18.
    EXPECT_EQ(LevelPlanner::ColorNumFor(plan, 40), 18);
    // 140 tiles make 70 pairs, 68 without the flowers, which would ask for 136 faces; the cap of
    // 42 decides.
    EXPECT_EQ(LevelPlanner::ColorNumFor(plan, 140), 42);
    // 15 s to look the board over, the pairs, a little per extra layer; in steps of five.
    EXPECT_EQ(LevelPlanner::FullStarTimeFor(plan, 40, 3), 100);  // 15 + 80 + 6 = 101
}
