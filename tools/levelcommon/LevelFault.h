// One thing wrong with a level file or the levels index, with enough place information (file,
// layer, entry, grid index) that a designer can find the tile without a debugger.
#pragma once

#include <string>

namespace LevelTools {

enum class FaultKind {
    // Reading the file
    Unreadable,
    Format,
    // Loader invariants
    GridTooSmall,
    GridTooLarge,
    LayerCountMismatch,
    LayerIdMismatch,
    IndexOutOfGrid,
    DuplicateCentre,
    OddTileCount,
    TooManyTiles,
    NoTiles,
    ColorNumRange,
    FlowerNumRange,
    FaceSupply,
    // Layout rules of our level set
    LevelIdMismatch,
    BlockOutsideGrid,
    Overlap,
    Floating,
    EmptyLayer,
    HiddenUnderHigherLayer,
    NotClearable,
    UnfairDeals,
    FullStarTime,
    NotCentred,
    TooLarge,
    // The levels index and the chapters
    IndexEntry,
    IndexOrder,
    MissingFile,
    UnlistedFile,
    ChapterRange,
};

const char* FaultKindName(FaultKind kind);
/// The faults the board's loader refuses a level for; their text is the loader's own message.
bool IsLoaderInvariant(FaultKind kind);

struct LevelFault {
    FaultKind kind = FaultKind::Format;
    std::string file;
    int layer = -1;     // -1 when the fault is not about one layer
    int position = -1;  // entry of the layer's index list, -1 when not about one tile
    int index = -1;     // grid index of that entry
    std::string text;

    /// "level_7.dat: layer 2, entry 5 (grid index 37): <text>". A loader invariant or a format fault
    /// reads exactly as the board's loader reports it ("level_7.dat: <text>"), its text naming the
    /// layer and index itself.
    std::string Message() const;
};

}  // namespace LevelTools
