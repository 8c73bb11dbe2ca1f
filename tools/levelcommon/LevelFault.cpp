/*
 * Gives faults their wording: a short fixed name for each kind, and a one-line message that puts
 * the file and, where useful, the tile's place before the text. IsLoaderInvariant sorts the kinds
 * into two groups, and Message uses it to decide whether the place must be added.
 */
#include "levelcommon/LevelFault.h"

namespace LevelTools {

const char* FaultKindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::Unreadable: return "unreadable";
    case FaultKind::Format: return "format";
    case FaultKind::LevelIdMismatch: return "level-id";
    case FaultKind::GridTooSmall: return "grid-too-small";
    case FaultKind::GridTooLarge: return "grid-too-large";
    case FaultKind::LayerCountMismatch: return "layer-count";
    case FaultKind::LayerIdMismatch: return "layer-id";
    case FaultKind::IndexOutOfGrid: return "index-out-of-grid";
    case FaultKind::DuplicateCentre: return "duplicate-centre";
    case FaultKind::OddTileCount: return "odd-tile-count";
    case FaultKind::TooManyTiles: return "too-many-tiles";
    case FaultKind::NoTiles: return "no-tiles";
    case FaultKind::ColorNumRange: return "color-num";
    case FaultKind::FlowerNumRange: return "flower-num";
    case FaultKind::FaceSupply: return "face-supply";
    case FaultKind::BlockOutsideGrid: return "block-outside-grid";
    case FaultKind::Overlap: return "overlap";
    case FaultKind::Floating: return "floating";
    case FaultKind::EmptyLayer: return "empty-layer";
    case FaultKind::HiddenUnderHigherLayer: return "hidden-under-higher-layer";
    case FaultKind::NotClearable: return "not-clearable";
    case FaultKind::UnfairDeals: return "unfair-deals";
    case FaultKind::FullStarTime: return "full-star-time";
    case FaultKind::NotCentred: return "not-centred";
    case FaultKind::TooLarge: return "too-large";
    case FaultKind::IndexEntry: return "index-entry";
    case FaultKind::IndexOrder: return "index-order";
    case FaultKind::MissingFile: return "missing-file";
    case FaultKind::UnlistedFile: return "unlisted-file";
    case FaultKind::ChapterRange: return "chapter-range";
    }
    // Reached only by a value that matches no case. With no default in the switch, compilers can
    // warn when a new kind has no name.
    return "unknown";
}

// A new kind counts as no loader invariant until it is listed here, and its message then gets the
// place prefix.
bool IsLoaderInvariant(FaultKind kind) {
    switch (kind) {
    case FaultKind::GridTooSmall:
    case FaultKind::GridTooLarge:
    case FaultKind::LayerCountMismatch:
    case FaultKind::LayerIdMismatch:
    case FaultKind::IndexOutOfGrid:
    case FaultKind::DuplicateCentre:
    case FaultKind::OddTileCount:
    case FaultKind::TooManyTiles:
    case FaultKind::NoTiles:
    case FaultKind::ColorNumRange:
    case FaultKind::FlowerNumRange:
    case FaultKind::FaceSupply: return true;
    default: return false;
    }
}

std::string LevelFault::Message() const {
    std::string out = file.empty() ? std::string("(no file)") : file;
    out += ": ";
    // Loader texts that concern a layer already name it, as in "layer 2 holds index 500", so a
    // prefix would say it twice.
    if (layer >= 0 && !IsLoaderInvariant(kind) && kind != FaultKind::Format) {
        out += "layer " + std::to_string(layer);
        // Without an entry the prefix stops at the layer, as for an empty one: "layer 2: the layer
        // holds no tiles".
        if (position >= 0)
            out += ", entry " + std::to_string(position) + " (grid index " + std::to_string(index) + ")";
        out += ": ";
    }
    out += text;
    return out;
}

}  // namespace LevelTools
