/*
 * Holds a table of hand-drawn figures and turns each into a shape that can be built at several
 * sizes and depths. All wraps every table entry as a ShapeInfo whose build function calls Build
 * with that entry. Build splits the size number into a drawing and a variation, lets Vary alter
 * the drawing, turns the drawn layers into cells and has RiseBy add layers until the depth is
 * reached or nothing more fits. The wrappers refer to the table rather than copy it, so it has to
 * outlive them.
 */
#include "levelgen/MotifShapes.h"

#include <algorithm>

#include "levelgen/StackOps.h"

// Each motif is drawn by hand, one character per tile ('#' a tile, '.' none; a line starting with
// '>' sits half a tile to the right). A figure is its bottom layer, then any upper layers drawn in
// the same frame; layers above those rise by the motif's rule. Sizes go from small to large, and a
// portrait phone shows at most nine tiles across and eleven down.

namespace LevelTools {
namespace {

using Ops = StackOps;
using Art = std::vector<std::string>;
using Figure = std::vector<Art>;

// How a motif goes on above its last drawn layer. RiseBy makes one layer at a time from the layer
// directly below it.
enum class Rise {
    Step,      // half a tile in on every square of four, or along the lines where the figure is thin
    Straight,  // first straight up on the inner tiles, then in steps
    Along,     // half a tile to the right on every pair side by side
};

// One entry of the table. The members are filled by position in Motifs, so their order here is the
// order of the braces there, and the two flags at the end may be left off.
struct Motif {
    // The key by which the shape is found: the planner asks for "star", "bell", "pavilion",
    // "castle" and "temple" by these very strings. The name is also part of each recipe, so
    // renaming a motif cuts it off from recipes recorded under the old name.
    const char* name;
    // With titledByDrawing the list runs parallel to sizes: the third title, "Number Four",
    // belongs to the third drawing. For such a motif, a drawing added or moved needs its title
    // added or moved with it.
    std::vector<std::string> titles;
    // Matters only when more layers are asked for than the chosen figure has drawn. A figure with
    // five drawn layers never uses it at a depth of five or less.
    Rise rise;
    // Needs at least one figure, and each figure at least one layer, because Build clamps to the
    // last drawing and Vary reads the bottom layer without a check. The place in this list is part
    // of the size number, so a drawing put in before others shifts the sizes, and with them the
    // recipes, of those behind it.
    std::vector<Figure> sizes;
    /// Each drawing is a figure of its own with its own title (a number), not a size of one.
    bool titledByDrawing = false;
    // ShapeOrder leaves reserved shapes out of the ones it falls back on, so such a motif is built
    // only for a level whose plan names it.
    bool reserved = false;  // a chapter's finale
};

// Makes the next layer from the squares of four below. If those are few, as on a figure of thin
// strokes, the pairs along rows and columns are added so that the strokes carry something too.
Cells StepUp(const Cells& below) {
    Cells quad = Ops::Quad(below);
    // Squares alone are enough when there is at least one for every three tiles below. A solid
    // block of 5 by 5 has 16 squares for 25 tiles, and 48 >= 25 keeps them alone; a single row of
    // 5 has none, and 0 >= 5 fails, so the pairs come in.
    if (quad.size() * 3 >= below.size()) return quad;
    return Ops::Merge(quad, Ops::Merge(Ops::PairH(below), Ops::PairV(below)));
}

// Here layer is the index of the layer about to be made, with the bottom as 0, so the first one
// made on a single drawn layer is 1.
Cells RiseBy(Rise rise, const Cells& below, int layer) {
    switch (rise) {
        case Rise::Straight:
            // Straight differs from Step on this one layer only. A figure with two drawn layers
            // starts rising at index 2 and so goes up in steps from the outset.
            if (layer == 1) {
                Cells inner = Ops::Erode4(below);
                // A narrow figure may have no inner tiles at all. It then steps up instead, where
                // returning the empty layer would make Build stop at the bottom.
                if (!inner.empty()) return inner;
            }
            return StepUp(below);
        case Rise::Along: return Ops::PairH(below);
        case Rise::Step: break;
    }
    // Step ends here by way of its break, and so does a Straight rise would-be layer from no other
    // path, since that case returns on its own.
    return StepUp(below);
}

// Deliberate variations of a drawing, each with an outline of its own: drawn as it is, stretched
// taller by repeating its middle row once or twice, wider by repeating its middle column, set on a
// plinth one row deep, or twice side by side when it is narrow enough.
enum Variation { AS_DRAWN, TALLER, TALLEST, WIDER, ON_PLINTH, TWINNED, VARIATIONS };

// The largest frame a variation may fill, in tiles. A drawing 4 wide can be twinned, as 4 + 1 + 4
// = 9, but one 5 wide would need 11.
constexpr std::size_t MAX_ART_WIDTH = 9, MAX_ART_HEIGHT = 11;

// The longest line counts, since lines may differ in length. A leading '>' only marks the
// half-tile shift and takes up no tile, so it is left out of the count.
std::size_t Width(const Art& art) {
    std::size_t width = 0;
    for (const std::string& line : art) width = std::max(width, line.size() - (!line.empty() && line[0] == '>' ? 1 : 0));
    return width;
}

// The same change on every layer of a figure, so the upper layers still stand where they were drawn.
Figure Vary(const Figure& figure, Variation variation) {
    // Height and width come from the bottom layer and are used for every layer. That way the
    // middle row and middle column are the same ones throughout the figure.
    const Art& bottom = figure.front();
    const std::size_t height = bottom.size(), width = Width(bottom);
    Figure out;
    for (const Art& layer : figure) {
        Art art = layer;
        // Upper layers may be drawn with fewer rows than the bottom, and the missing ones are
        // added here as empty lines. The castle's bottom has 10 rows and its ridge only 5, so its
        // middle row, index 5, would not exist in the ridge without this. Rows beyond the bottom's
        // height would be cut off.
        art.resize(height);
        for (std::string& line : art) {
            const bool shifted = !line.empty() && line[0] == '>';
            // Brings every line to the full width with empty places, including the lines just
            // added, so that the middle column can be indexed in each. A shifted line is one
            // character longer because its marker stays in front.
            line.resize(width + (shifted ? 1 : 0), '.');
        }
        switch (variation) {
            case TALLER:
            case TALLEST:
                // Inserting a copy of the row at its own index leaves the same row there, so a
                // second turn repeats it again. With 5 rows the middle is index 2, giving 6 rows
                // for TALLER and 7 for TALLEST. Passing an element of the vector to its own insert
                // is allowed by the standard library.
                for (int k = 0; k < (variation == TALLEST ? 2 : 1); ++k) art.insert(art.begin() + static_cast<long>(height / 2), art[height / 2]);
                break;
            case WIDER:
                for (std::string& line : art) {
                    // The marker of a shifted line moves its tiles one character along, so the
                    // index moves with it. Without that, shifted lines would repeat a different
                    // column from the rest.
                    const std::size_t middle = width / 2 + (!line.empty() && line[0] == '>' ? 1 : 0);
                    // Repeating the middle character keeps a symmetric line symmetric at any
                    // width: "#...#" has its middle at index 2 and becomes "#....#", and ".##."
                    // becomes ".###.".
                    line.insert(line.begin() + static_cast<long>(middle), line[middle]);
                }
                break;
            case ON_PLINTH:
                // The row goes at the foot of the picture, not under the stack. Only the bottom
                // layer gets tiles in it, recognised by its address within the figure; the layers
                // above get an empty row so that all stay in one frame.
                art.push_back(&layer == &figure.front() ? std::string(width, '#') : std::string(width, '.'));
                break;
            case TWINNED:
                // The second copy leaves out the '>', which has a meaning only as the first
                // character of a line. An empty column parts the two, so "###" becomes "###.###"
                // and a width of 3 becomes 7. As every line was padded to the full width, the
                // copies line up in all rows and layers.
                for (std::string& line : art) line += "." + line.substr(!line.empty() && line[0] == '>' ? 1 : 0);
                break;
            default: break;
        }
        out.push_back(std::move(art));
    }
    return out;
}

// Looking at the bottom layer is enough, because Vary gives all layers of a figure the same frame.
bool Fits(const Figure& figure) { return Width(figure.front()) <= MAX_ART_WIDTH && figure.front().size() <= MAX_ART_HEIGHT; }

// Builds one board. The size number holds two choices, drawing * VARIATIONS + variation: for a
// motif with two drawings, size 3 is the first drawing made wider and size 10 the second on a
// plinth. The stack may come out with fewer layers than depth, so the caller has to count them.
Stack Build(const Motif& motif, int size, int depth, GenRandom& random) {
    const int drawings = static_cast<int>(motif.sizes.size());
    // A size past the last drawing is held at the last one, so the index stays inside the table.
    const int drawing = std::clamp(size / VARIATIONS, 0, drawings - 1);
    Variation variation = static_cast<Variation>(size % VARIATIONS);
    // A numeral stretched or doubled is no longer the numeral its name says: it is only set on a plinth.
    if (motif.titledByDrawing && variation != ON_PLINTH) variation = AS_DRAWN;
    // Vary works on a copy, so the table itself stays as drawn for later builds.
    Figure figure = Vary(motif.sizes[static_cast<std::size_t>(drawing)], variation);
    // A variation that outgrows the frame gives way to the plain drawing instead of failing. The
    // large fox is 9 wide, so its wider form would be 10 and size 9 yields the same figure as size
    // 6. Different sizes can therefore give equal boards.
    if (!Fits(figure)) figure = motif.sizes[static_cast<std::size_t>(drawing)];
    Stack stack;
    for (const Art& art : figure) {
        // A smaller depth drops drawn layers from the top: the temple has five, and at depth 4 it
        // is built without the spire's beads. The bottom layer is there at any depth from 1 up.
        if (static_cast<int>(stack.size()) >= depth) break;
        stack.push_back(Ops::Art(art));
    }
    // Each new layer is made from the one just placed, and the stack's size before the push is the
    // index RiseBy expects.
    while (static_cast<int>(stack.size()) < depth) {
        Cells next = RiseBy(motif.rise, stack.back(), static_cast<int>(stack.size()));
        // A layer with no tiles ends the rise, since nothing could stand on it. The stack is then
        // shallower than asked, and BuildOne passes it over if it has fewer layers than the plan's
        // minimum.
        if (next.empty()) break;
        stack.push_back(std::move(next));
    }
    // A figure that is not mirror-symmetric also comes facing the other way; a numeral never does.
    if (!motif.titledByDrawing && random.Chance(50) && !Ops::Symmetric(stack)) stack = Ops::MirrorCols(stack);
    // The toss for the mirror is the only use of random here. The variants BuildOne asks for at
    // one size and depth thus differ at most in which way the figure faces, and for a symmetric
    // figure or a numeral they are identical. Symmetry is judged on the whole stack, so an upper
    // layer that leans to one side is enough to allow the mirrored form.
    return stack;
}

// The table is made on the first call and then lives, unchanged, until the program ends. The build
// functions handed out by All hold references into it, so it must not become a local or a vector
// that can grow.
const std::vector<Motif>& Motifs() {
    // The braces nest as motif, figures from small to large, layers from the bottom up, and lines
    // from top to bottom. So {{{"#"}}, {{"##"}}} is two figures of one layer each, while {{{"##"},
    // {"#."}}} is one figure of two layers. A misplaced brace can thus turn an upper layer into
    // another size.
    static const std::vector<Motif> MOTIFS = {
        // --- animals --------------------------------------------------------------------------
        {"cat", {"Sitting Cat", "Cat Nap", "Alley Cat", "Lucky Cat", "Kitten", "Temple Cat", "Moon Cat"}, Rise::Step,
         {{{"#...#", "##.##", "#####", "#####", ".###.", "#####", "#####"}},
          {{"#.....#", "##...##", "#######", "#######", "#######", ".#####.", "..###..", ".#####.", "#######", "#######",
            "#######"}}}},
        {"fish", {"Goldfish", "Koi", "Carp Leap", "River Fish", "Koi Pond", "Silver Trout", "Lantern Fish"}, Rise::Step,
         {{{".###..#", "#####.#", "#######", "#####.#", ".###..#"}},
          {{"..###...#", ".#####.##", "#########", "#########", "#########", ".#####.##", "..###...#"}}}},
        {"bird", {"Swallow", "Crane in Flight", "Wild Goose", "Kite Bird", "Sparrow", "Heron", "Skylark"}, Rise::Step,
         {{{"##...##", "###.###", ".#####.", "..###..", "..###.."}},
          {{"##.....##", "###...###", "####.####", ".#######.", "..#####..", "...###...", "...###...", "..#####.."}}}},
        {"turtle", {"Turtle", "Old Tortoise", "Sea Turtle", "Pond Terrapin", "Shell Bearer", "River Turtle"}, Rise::Step,
         {{{"..#..", ".###.", "#####", "#####", "#####", ".#.#."}},
          {{"....#....", "...###...", "#.#####.#", "#########", ".#######.", ".#######.", "#########", "#.#####.#",
            "..##.##.."}}}},
        {"owl", {"Owl", "Night Owl", "Snowy Owl", "Wise Owl", "Barn Owl", "Owlet"}, Rise::Straight,
         {{{"#...#", "#####", "#.#.#", "#####", ".###.", ".#.#."}},
          {// ear tufts, two round eyes over the beak, talons ...
           {"#.......#", "##.....##", "#########", "#..###..#", "#..###..#", "####.####", "#########", ".#######.",
            ".#######.", "..#####..", "..#.#.#.."},
           // ... brows, the face between the eyes, folded wings round the breast
           {".........", ".........", ".##...##.", ".........", "...###...", "...#.#...", "#..###..#", ".#.###.#.",
            ".#.###.#.", "...###..."}}}},
        {"rabbit", {"Rabbit", "Moon Rabbit", "Hare", "Snow Hare", "Bunny", "Jade Rabbit"}, Rise::Step,
         {{{"#.#..", "#.#..", "###..", "####.", "#####", "#####", ".###."}},
          {{".##.##...", ".##.##...", ".##.##...", ".#####...", "#######..", "########.", "#########", "#########",
            ".#######."}}}},
        {"elephant", {"Elephant", "Temple Elephant", "White Elephant", "Calf", "Jungle Elephant", "Parade Elephant"}, Rise::Step,
         {{{"..#####.", ".#######", "########", "##.#####", "#..##.##", "#..##.##"}},
          {{"...######", "..#######", ".########", "#########", "##.######", "#..######", "#..######", "#..##..##",
            "...##..##"}}}},
        {"snail", {"Snail", "Garden Snail", "Slow Road", "Rain Snail", "Shell House"}, Rise::Step,
         {{{"..####..", ".##..##.", "##.##.##", "##.#..##", "##..###.", ".######.", "########"}}}},
        {"crab", {"Crab", "Hermit Crab", "Shore Crab", "Red Crab", "Tide Pool", "Rock Crab"}, Rise::Step,
         {{{"##...##", "#.#.#.#", ".#####.", "#######", ".#####.", "##.#.##"}},
          {{"##.....##", "#.#...#.#", "..#####..", ".#######.", "#########", "#########", ".#######.", "##.#.#.##"}}}},
        {"whale", {"Whale", "Blue Whale", "Humpback", "Whale Song", "Deep Sea", "Spout"}, Rise::Step,
         {{{".......##", "#.....###", "##...####", "#########", "#########", ".#######.", "..#####.."}},
          {{"........#", ".......##", "#.....###", "##..#####", "#########", "#########", "#########", ".#######.",
            "..#####.."}}}},
        {"fox", {"Fox", "Red Fox", "Fox Mask", "Silver Fox", "Fox Spirit", "Snow Fox"}, Rise::Step,
         {{{"#...#", "##.##", "#####", ".###.", "..#.."}},
          {{"#.......#", "##.....##", "###...###", "#########", "#########", ".#######.", "..#####..", "...###...",
            "....#...."}}}},
        {"bear", {"Bear", "Panda", "Honey Bear", "Mountain Bear", "Cub", "Sleepy Bear"}, Rise::Straight,
         {{{"#...#", "#####", "#.#.#", "#####", ".###."}},
          {// round ears, two eyes, full cheeks ...
           {"##.....##", "###...###", ".#######.", "#########", "##.###.##", "#########", "#########", ".#######.",
            "..#####.."},
           // ... the inner ears and the snout standing out
           {".........", ".#.....#.", ".........", ".........", ".........", "...###...", "...###...", "....#...."}}}},
        {"frog", {"Frog", "Tree Frog", "Pond Frog", "Bullfrog", "Lily Frog", "Rain Frog"}, Rise::Step,
         {{{"##.##", "#####", "#####", ".###.", "#...#"}},
          {{".##...##.", "#########", "#########", ".#######.", "#########", "##.###.##", "#.......#"}}}},
        {"duck", {"Duck", "Mandarin Duck", "Duckling", "Mallard", "Lake Duck", "Rubber Duck"}, Rise::Step,
         {{{".##...", "###...", ".#....", ".#####", "######", ".####."}},
          {{"..###....", ".####....", "#####....", "..##.....", ".######.#", "#########", "#########", ".#######."}}}},
        {"penguin", {"Penguin", "Emperor Penguin", "Ice Floe", "Little Penguin", "Snow March", "Chick"}, Rise::Straight,
         {{{".###.", "#####", "#####", "#####", "#####", "#...#"}},
          {{"..###..", ".#####.", "#######", "#######", "#######", "#######", "#######", ".#####.", "##...##"}}}},
        {"dragon", {"Dragon", "Sky Dragon", "Dragon Gate", "Cloud Dragon", "River Dragon", "Jade Dragon"}, Rise::Step,
         {{{".##......", "####.....", ".####..##", "..#######", "...######", "..####...", ".####....", "####.....",
            "###......"}},
          {{".##......", "####..#..", "#####.##.", ".#######.", "..#######", "...######", "..#####..", ".#####...",
            "#####....", "####.....", ".##......"}}}},
        // --- things of the house and the festival ---------------------------------------------
        {"teapot", {"Teapot", "Tea Ceremony", "Iron Kettle", "Jasmine Tea", "Clay Pot", "Green Tea"}, Rise::Step,
         {{{"..#...", ".###..", "#####.#", "######.", "#####..", ".###..."}},
          {{"...#.....", "..###....", ".#####..#", "########.", "#######..", "#######..", "#######..", ".#####..."}}}},
        {"lantern", {"Paper Lantern", "Lantern Festival", "Stone Lantern", "Red Lantern", "Night Market", "Lamplight"}, Rise::Straight,
         {{{".#.", "###", "###", "###", "###", ".#."}, {".#.", "###", "###", "###", "###", ".#."}},
          {{"...#...", ".#####.", "#######", "#######", "#######", "#######", "#######", ".#####.", "...#..."}},
          {{"...#...", ".#####.", "#######", "#######", "#######", "#######", "#######", ".#####.", "...#..."},
           {".......", ".......", "..###..", "..###..", "..###..", "..###..", ".......", ".......", "......."}}}},
        {"bell", {"Temple Bell", "Wind Bell", "Bronze Bell", "Evening Bell", "Chime", "Bell Tower"}, Rise::Step,
         {{{"..#..", ".###.", ".###.", "#####", "#####"}},
          {{"...#...", "..###..", ".#####.", ".#####.", ".#####.", "#######", "#######", "#######", "...#..."}}}},
        {"vase", {"Vase", "Porcelain Vase", "Plum Vase", "Blue Vase", "Urn", "Flower Jar"}, Rise::Step,
         {{{"#####", ".###.", "#####", "#####", "#####", ".###."}},
          {{".#####.", "..###..", ".#####.", "#######", "#######", "#######", "#######", ".#####.", "..###.."}}}},
        {"boat", {"Junk", "River Boat", "Dragon Boat", "Sampan", "Ferry", "Sailing Home"}, Rise::Step,
         {{{"...#...", "..##.#.", ".###.##", "#######", ".#####."}},
          {{"....#....", "...##....", "..###.#..", ".####.##.", "#####.###", "#########", ".#######.", "..#####.."}}}},
        {"fan", {"Folding Fan", "Silk Fan", "Dancer's Fan", "Paper Fan", "Summer Fan", "Peacock"}, Rise::Straight,
         {{{"#######", "#######", ".#####.", "..###..", "...#..."}},
          {{".#######.", "#########", "#########", "#########", ".#######.", "..#####..", "...###...", "....#...."}}}},
        {"goblet", {"Goblet", "Wine Cup", "Chalice", "Tea Bowl", "Trophy"}, Rise::Step,
         {{{"#####", "#####", ".###.", "..#..", ".###."}},
          {{"#######", "#######", "#######", ".#####.", "..###..", "...#...", "..###..", ".#####."}}}},
        {"hourglass", {"Hourglass", "Sand Timer", "Waiting", "Time Flies", "Half Past"}, Rise::Step,
         {{{"#####", ".###.", "..#..", ".###.", "#####"}},
          {{"#######", "#######", ".#####.", "..###..", "...#...", "..###..", ".#####.", "#######", "#######"}}}},
        {"drum", {"Drum", "Festival Drum", "Taiko", "Drumbeat", "War Drum", "Rain Drum"}, Rise::Straight,
         {{{".###.", "#####", "#####", "#####", ".###."}},
          {{".#####.", "#######", "#######", "#######", "#######", "#######", ".#####."}},
          {{"..#####..", ".#######.", "#########", "#########", "#########", "#########", ".#######.", "..#####.."}}}},
        {"crown", {"Crown", "Jade Crown", "Tiara", "Royal Crown", "Coronet", "Gold Crown"}, Rise::Step,
         {{{"#.#.#", "#####", "#####", "#####"}},
          {{"#...#...#", "##.###.##", "#########", "#########", "#########", ".#######."}}}},
        {"key", {"Old Key", "Golden Key", "Skeleton Key", "Gate Key", "Secret Key"}, Rise::Step,
         {{{".###.....", "#####....", "##.######", "#####.#.#", ".###....."}},
          {{".###......", "#####.....", "##.#######", "##.#######", "#####..#.#", ".###......"}}}},
        {"umbrella", {"Parasol", "Rain Umbrella", "Paper Umbrella", "Sunshade", "Rainy Day", "Oil Paper"}, Rise::Step,
         {{{"..###..", ".#####.", "#######", "#######", "..###..", "...#...", "..##..."}},
          {{"...###...", ".#######.", "#########", "#########", "#########", "...###...", "....#....", "....#....",
            "...##...."}}}},
        // --- the sky, the garden and the sea --------------------------------------------------
        {"star", {"Star", "Evening Star", "Lucky Star", "North Star", "Starfish", "Shooting Star"}, Rise::Step,
         {{{"..#..", ".###.", "#####", ".###.", "##.##"}},
          {{"....#....", "...###...", "#########", ".#######.", "..#####..", ".###.###.", "##.....##"}}}},
        {"moon", {"Crescent Moon", "New Moon", "Harvest Moon", "Moonrise", "Half Moon", "Moonlight"}, Rise::Step,
         {{{".####", "###..", "##...", "###..", ".####"}},
          {{"..#####", ".####..", "####...", "###....", "###....", "####...", ".####..", "..#####"}}}},
        {"sun", {"Sun", "Rising Sun", "Midsummer", "Sunburst", "Noon", "Daybreak"}, Rise::Straight,
         {{{"#.#.#", ".###.", "#####", ".###.", "#.#.#"}},
          {{"#...#...#", ".#.###.#.", "..#####..", ".#######.", "#########", ".#######.", "..#####..", ".#.###.#.",
            "#...#...#"}}}},
        {"cloud", {"Cloud", "Thunderhead", "Drifting Cloud", "Cloud Nine", "Silver Lining", "Mist"}, Rise::Step,
         {{{".##.##.", "#######", "#######", ".#####."}},
          {{"...##....", ".######..", ".#######.", "#########", "#########", ".#######."}}}},
        {"pine", {"Pine Tree", "Old Pine", "Winter Pine", "Cedar", "Evergreen", "Fir"}, Rise::Step,
         {{{"..#..", ".###.", "#####", ".###.", "#####", "..#.."}},
          {{"....#....", "...###...", "..#####..", "...###...", ".#######.", "..#####..", "#########", "...###...",
            "...###..."}}}},
        {"mushroom", {"Mushroom", "Toadstool", "Shiitake", "Forest Cap", "Morel", "Fairy Ring"}, Rise::Step,
         {{{".###.", "#####", "#####", ".###.", ".###."}},
          {{"..#####..", ".#######.", "#########", "#########", "...###...", "...###...", "..#####.."}}}},
        {"tulip", {"Tulip", "Lotus Bud", "Spring Tulip", "Peony", "Bloom", "Orchid"}, Rise::Step,
         {{{"#.#.#", "#####", "#####", ".###.", "..#..", ".###."}},
          {{"#..#..#", "##.#.##", "#######", "#######", ".#####.", "..###..", "...#...", ".#.#.#.", "..###.."}}}},
        {"leaf", {"Maple Leaf", "Falling Leaf", "Autumn Leaf", "Ginkgo", "Tea Leaf", "Windblown"}, Rise::Step,
         {{{"....##", "..####", ".#####", "#####.", "####..", "#....."}},
          {{"......###", "....#####", "..#######", ".#######.", "#######..", "######...", "####.....", ".#.......",
            "#........"}}}},
        {"clover", {"Clover", "Four Leaves", "Shamrock", "Lucky Clover", "Meadow"}, Rise::Step,
         {{{".#.#.", "#####", ".###.", "#####", ".#.#."}},
          {{".##...##.", "####.####", "####.####", ".#######.", "...###...", ".#######.", "####.####", "####.####",
            ".##...##."}}}},
        {"lightning", {"Lightning", "Thunderbolt", "Storm", "Flash", "Spark", "Zigzag"}, Rise::Step,
         {{{"..###", ".###.", "#####", ".###.", "###.."}},
          {{"...####", "..####.", ".####..", "#######", "#######", "..####.", ".####..", "####..."}}}},
        {"spade", {"Spade", "Lucky Spade", "Ace", "Black Spade", "Trump"}, Rise::Step,
         {{{"..#..", ".###.", "#####", "#####", "..#.."}},
          {{"....#....", "...###...", "..#####..", ".#######.", "#########", "#########", ".##.#.##.", "...###..."}}}},
        {"mountain", {"Twin Peaks", "Misty Mountains", "Mountain Pass", "Two Summits", "High Ridge", "Valley"}, Rise::Step,
         {{{".#...#.", "###.###", "#######", "#######"}},
          {{"..#.....#", ".###...##", "#####.###", "#########", "#########", "#########"}}}},
        // --- buildings --------------------------------------------------------------------------
        {"torii", {"Torii Gate", "Shrine Gate", "Red Gate", "Sacred Gate", "Gate of Dawn", "Shrine Path"}, Rise::Step,
         {{{"#######", "#######", ".##.##.", "#######", ".##.##.", ".##.##."}},
          {{"#########", "#########", ".##...##.", "#########", ".##...##.", ".##...##.", ".##...##.",
            "###...###"}}}},
        {"lighthouse", {"Lighthouse", "Watchtower", "Beacon", "Harbour Light", "Signal Tower", "Lookout"}, Rise::Straight,
         {{{".#.", "###", ".#.", "###", "###", "###"}},
          {{"..###..", ".#####.", "..###..", "..###..", ".#####.", ".#####.", ".#####.", "#######", "#######"}}}},
        {"gate", {"Moon Gate", "Archway", "City Gate", "Garden Gate", "Great Arch", "Portal"}, Rise::Step,
         {{{"#####", "#####", "##.##", "##.##", "##.##"}},
          {{".#######.", "#########", "#########", "###...###", "##.....##", "##.....##", "##.....##", "##.....##"}}}},
        {"house", {"Tea House", "Farmhouse", "Mountain Hut", "Cottage", "Inn", "Homestead"}, Rise::Step,
         {{{"..#..", ".###.", "#####", "#.#.#", "#####"}},
          {{"....#....", "...###...", "..#####..", ".#######.", "#########", ".##.#.##.", ".##...##.", ".#######."}}}},
        {"stupa", {"Stupa", "White Dome", "Prayer Dome", "Shrine", "Reliquary", "Dome of Dawn"}, Rise::Straight,
         {{{"..#..", ".###.", "#####", "#####"}},
          {{"....#....", "...###...", "..#####..", ".#######.", ".#######.", "#########", "#########", "#########"}}}},
        // --- letters and numbers, strokes two tiles thick ----------------------------------------
        {"digit", {"Number Two", "Number Three", "Number Four", "Number Five", "Number Six", "Number Seven", "Number Eight"},
         Rise::Step,
         {{{".#####.", "#######", "##...##", "....###", "..####.", ".####..", "###....", "#######", "#######"}},
          {{"######.", "#######", ".....##", "..#####", "..#####", ".....##", ".....##", "#######", "######."}},
          {{"...###.", "..####.", ".##.##.", "##..##.", "#######", "#######", "....##.", "....##.", "....##."}},
          {{"#######", "#######", "##.....", "######.", "#######", ".....##", ".....##", "#######", "######."}},
          {{".#####.", "#######", "##.....", "######.", "#######", "##...##", "##...##", "#######", ".#####."}},
          {{"#######", "#######", "....###", "...###.", "..###..", "..##...", ".###...", ".##....", ".##...."}},
          {{".#####.", "#######", "##...##", ".#####.", ".#####.", "##...##", "##...##", "#######", ".#####."}}},
         true},
        // --- showpieces: the upper layers make figures of their own ------------------------------
        {"pavilion", {"Golden Pavilion", "Pavilion of Clouds"}, Rise::Step,
         {{// three roofs with eaves over their halls ...
           {"....#....", "...###...", ".#######.", "#########", "..#####..", ".#######.", "#########", "..#####..",
            ".#######.", "#########", ".#######."},
           // ... a smaller pavilion on them ...
           {".........", ".........", "...###...", "..#####..", ".........", "...###...", "..#####..", ".........",
            "...###...", "..#####..", "..#####.."},
           // ... its three halls ...
           {".........", ".........", "....#....", "...###...", ".........", ".........", "...###...", ".........",
            ".........", "...###...", "...###..."},
           // ... and the golden spine through the roofs.
           {".........", ".........", "....#....", "....#....", ".........", ".........", "....#....", ".........",
            ".........", "....#....", "....#...."}}},
         false, true},
        {"temple", {"Grand Temple", "Temple of the Sky"}, Rise::Step,
         {{{"....#....", "...###...", "..#####..", "#########", ".#######.", "#########", "##.###.##", "#########",
            "#########"},
           {"....#....", "...###...", "..#####..", ".#######.", "..#####..", ".#######.", ".#.###.#.", ".#######."},
           {"....#....", "...###...", "...###...", "..#####..", "...###...", "..#####..", "...###...", "..#####.."},
           {".........", "....#....", "....#....", "...###...", "....#....", "...###...", "....#...."},
           // the spire's three beads
           {".........", "....#....", ".........", "....#....", ".........", "....#...."}}},
         false, true},
        {"castle", {"Castle on the Hill", "White Heron Castle"}, Rise::Step,
         {{// the stone base: corner bastions and the gate between the legs ...
           {"##.....##", "##.###.##", "#########", ".#######.", ".#######.", ".#######.", ".#######.", "#########",
            "##.....##", "##.....##"},
           // ... the keep between its corner turrets ...
           {"##.....##", "##..#..##", "...###...", "..#####..", "..#####..", "..#####..", "..#####..", ".#.....#.",
            "##.....##"},
           // ... its upper storeys ...
           {"#.......#", "....#....", "...###...", "...###...", "..#####..", "..#####..", "...###..."},
           {".........", "....#....", "...###...", "...###...", "...###...", "....#...."},
           // ... and the ridge on top.
           {".........", "....#....", "....#....", "....#....", "....#...."}}},
         false, true},
    };
    return MOTIFS;
}

}  // namespace

// Makes one ShapeInfo per motif in table order, filled by position. The number after the titles is
// the count of sizes that share a drawing when titles go by drawing, and 0 otherwise.
std::vector<ShapeInfo> MotifShapes::All() {
    std::vector<ShapeInfo> shapes;
    // The largest size is inclusive, which is why one is taken off: two drawings with six
    // variations each give sizes 0 to 11, and the seven numerals 0 to 41. The lambda's reference
    // is bound to the table entry itself, not to anything local to the loop, so it stays valid
    // after this function returns.
    for (const Motif& motif : Motifs())
        shapes.push_back({std::string(motif.name), static_cast<int>(motif.sizes.size()) * VARIATIONS - 1,
                          [&motif](int size, int depth, GenRandom& random) { return Build(motif, size, depth, random); },
                          motif.titles, motif.titledByDrawing ? static_cast<int>(VARIATIONS) : 0, motif.reserved});
    return shapes;
}

}  // namespace LevelTools
