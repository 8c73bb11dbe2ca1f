/*
 * Turns the JSON text of a level into a LevelData, or throws a LevelFileError that names the file
 * and the first problem found. ParseLevelData parses the text, copies the fields one by one
 * through the Read helpers, and hands the filled level to Check before returning it. The helpers
 * judge each value alone, by type and range, while Check compares values with one another: layers
 * with their count, indices with the grid, tiles with the faces asked for. Check therefore has to
 * run last, and a caller receives either a level that passed it or an exception.
 */
#include "board/LevelData.h"

#include <fmt/format.h>

#include <set>

#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Never returns, so the code after each call can rely on the tested condition, and the first
// problem ends the load.
[[noreturn]] void Fail(const std::string& file, const std::string& what) { throw LevelFileError(file + ": " + what); }

// Fields missing from the file keep their defaults, as the JSON reader of the game does; a field of
// the wrong type is an error.
void ReadInt(const json& object, const char* key, int& out, const std::string& file, const std::string& where = "") {
    auto it = object.find(key);
    if (it == object.end()) return;
    // A number written as 3.0 is refused too, since the JSON library stores it as a floating-point
    // value.
    if (!it->is_number_integer()) Fail(file, where + key + " is not an integer");
    auto value = it->get<long long>();
    // The test is made on the wide value: 3000000000 is reported here, where a direct cast to int
    // would change it silently.
    if (value < INT32_MIN || value > INT32_MAX) Fail(file, where + key + " is out of range");
    out = static_cast<int>(value);
}

void ReadDouble(const json& object, const char* key, double& out, const std::string& file) {
    auto it = object.find(key);
    if (it == object.end()) return;
    // Whole numbers are accepted as well, so an offset written as 2 reads as 2.0.
    if (!it->is_number()) Fail(file, std::string(key) + " is not a number");
    out = it->get<double>();
}

// A name longer than this is not a title but a slip (or a hostile file); it is refused rather than
// carried into the screens.
constexpr std::size_t MAX_NAME_BYTES = 80;

void ReadName(const json& object, std::string& out, const std::string& file) {
    auto it = object.find("LevelName");
    if (it == object.end()) return;
    if (!it->is_string()) Fail(file, "LevelName is not a string");
    out = it->get<std::string>();
    // The limit counts bytes, not characters: 26 characters of three bytes each fit in 80, 27 do
    // not.
    if (out.size() > MAX_NAME_BYTES) Fail(file, fmt::format("LevelName is longer than {} bytes", MAX_NAME_BYTES));
}

// The position serves only to name the entry in error messages; whether LayerID agrees with it is
// tested later in Check. An entry without LayerIndexList adds no indices and raises no error here.
LayerData ReadLayer(const json& entry, std::size_t position, const std::string& file) {
    std::string where = fmt::format("layer entry {}: ", position);
    if (!entry.is_object()) Fail(file, where + "not an object");
    LayerData layer;
    ReadInt(entry, "LayerID", layer.LayerID, file, where);
    if (auto it = entry.find("LayerIndexList"); it != entry.end()) {
        if (!it->is_array()) Fail(file, where + "LayerIndexList is not an array");
        for (auto& index : *it) {
            if (!index.is_number_integer()) Fail(file, where + "LayerIndexList holds a value that is not an integer");
            auto v = index.get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) Fail(file, where + "LayerIndexList holds an index out of range");
            layer.LayerIndexList.push_back(static_cast<int>(v));
        }
    }
    return layer;
}

void Check(const LevelData& level, const std::string& file) {
    if (level.RowNum < 2 || level.ColNum < 2)
        Fail(file, fmt::format("the grid must be at least 2 × 2, not {} × {}", level.RowNum, level.ColNum));
    // Both side limits are tested before the sides are multiplied below, which keeps the number of
    // grid points at or under MAX_GRID_SIDE squared.
    if (level.RowNum > MAX_GRID_SIDE || level.ColNum > MAX_GRID_SIDE)
        Fail(file, fmt::format("the {} × {} grid is larger than {} on a side", level.RowNum, level.ColNum, MAX_GRID_SIDE));
    if (level.LayerNum != static_cast<int>(level.IndexListPerLayerList.size()))
        Fail(file, fmt::format("LayerNum is {} but the file has {} layers", level.LayerNum, level.IndexListPerLayerList.size()));

    const int points = level.RowNum * level.ColNum;
    for (std::size_t p = 0; p < level.IndexListPerLayerList.size(); ++p) {
        const LayerData& layer = level.IndexListPerLayerList[p];
        // Layers must be listed in order from 0 without gaps, so a layer's ID is also its position
        // in the list.
        if (layer.LayerID != static_cast<int>(p))
            Fail(file, fmt::format("layer entry {} has LayerID {}", p, layer.LayerID));
        std::set<int> seen;
        for (int index : layer.LayerIndexList) {
            // On a 10 × 12 grid the valid indices run from 0 to 119.
            if (index < 0 || index >= points)
                Fail(file, fmt::format("layer {} holds index {}, outside the {} × {} grid", p, index, level.RowNum, level.ColNum));
            // The set is new for each layer: tiles of different layers may share an index, two of
            // one layer may not.
            if (!seen.insert(index).second) Fail(file, fmt::format("layer {} holds two tiles at index {}", p, index));
        }
    }

    const int total = level.TotalTiles();
    if (total == 0) Fail(file, "the level holds no tiles");
    if (total % 2 != 0) Fail(file, fmt::format("the level holds an odd number of tiles ({})", total));
    if (total > MAX_LEVEL_TILES) Fail(file, fmt::format("the level holds {} tiles, more than {}", total, MAX_LEVEL_TILES));
    if (level.ColorNum < 0 || level.ColorNum > 42) Fail(file, fmt::format("ColorNum {} is outside 0 to 42", level.ColorNum));
    if (level.FlowerNum < 0) Fail(file, fmt::format("FlowerNum {} is negative", level.FlowerNum));
    // The face choice draws FlowerNum pairs one by one: a count from the file bounds that loop.
    if (level.FlowerNum > MAX_LEVEL_TILES)
        Fail(file, fmt::format("FlowerNum {} is more pairs than a level of at most {} tiles can hold", level.FlowerNum, MAX_LEVEL_TILES));

    // Tiles left for ordinary faces; a negative count is reported by the face choice itself.
    const int ordinary = total - 2 * level.FlowerNum;
    // Each face needs a pair. With 40 tiles and FlowerNum 4, 32 ordinary tiles remain: ColorNum 16
    // just fits, 17 would need 34.
    if (ordinary >= 0 && ordinary < 2 * level.ColorNum)
        Fail(file, fmt::format("{} ordinary tiles are too few for {} faces of at least one pair each", ordinary, level.ColorNum));
    // ColorNum 0 is accepted only when the flower pairs leave no ordinary tiles over.
    if (ordinary > 0 && level.ColorNum == 0)
        Fail(file, fmt::format("{} tiles are left for ordinary faces but ColorNum is 0", ordinary));
}
}  // namespace

int LevelData::TotalTiles() const {
    int total = 0;
    for (auto& layer : IndexListPerLayerList) total += static_cast<int>(layer.LayerIndexList.size());
    return total;
}

LevelData ParseLevelData(const std::string& text, const std::string& file) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Not only syntax errors: a number too large for a double ("1e999") is an out_of_range.
        Fail(file, std::string("not valid JSON: ") + e.what());
    }
    // Text such as [] is valid JSON but has no fields; without this test it would read like a
    // level with every field missing.
    if (!root.is_object()) Fail(file, "the level is not a JSON object");

    LevelData level;
    ReadInt(root, "LevelID", level.LevelID, file);
    ReadName(root, level.LevelName, file);
    ReadInt(root, "RowNum", level.RowNum, file);
    ReadInt(root, "ColNum", level.ColNum, file);
    ReadInt(root, "LayerNum", level.LayerNum, file);
    ReadInt(root, "ColorNum", level.ColorNum, file);
    ReadInt(root, "FlowerNum", level.FlowerNum, file);
    ReadInt(root, "CanPairNum", level.CanPairNum, file);
    ReadDouble(root, "GridOffsetX", level.GridOffsetX, file);
    ReadDouble(root, "GridOffsetY", level.GridOffsetY, file);
    ReadInt(root, "FullStarTime", level.FullStarTime, file);
    if (auto it = root.find("IndexListPerLayerList"); it != root.end()) {
        if (!it->is_array()) Fail(file, "IndexListPerLayerList is not an array");
        for (std::size_t p = 0; p < it->size(); ++p) level.IndexListPerLayerList.push_back(ReadLayer((*it)[p], p, file));
    }
    Check(level, file);
    return level;
}
