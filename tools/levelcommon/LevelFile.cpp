/*
 * Turns level text into a LevelLayout and back, and converts between level numbers and file names.
 * Parse refuses unknown keys first, then pulls each field through small readers; they all report
 * through Fail, which throws, so a file yields its first format fault and no partial layout.
 * Parsing covers shape, type and int range alone: LayerNum, for instance, is not compared with the
 * length of the layer list here. Nothing is kept between calls.
 */
#include "levelcommon/LevelFile.h"

#include <array>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "levelcommon/LevelFileError.h"

namespace LevelTools {
namespace {

using Json = nlohmann::json;

// Wording follows the board's loader, so a fault reads the same whichever of the two finds it.
// "where" is "layer entry N: " inside a layer and empty at the top level.
[[noreturn]] void Fail(const std::string& file, const std::string& text, int layer = -1) {
    // The layer stored here is the entry's place in the list, counted from 0, not its LayerID,
    // which may be the very field that failed. The same number goes into the text, so Fail(file,
    // "not an object", 2) reads "layer entry 2: not an object".
    LevelFault fault;
    fault.kind = FaultKind::Format;
    fault.file = file;
    fault.layer = layer;
    fault.text = (layer >= 0 ? "layer entry " + std::to_string(layer) + ": " : std::string()) + text;
    throw LevelFileError(std::move(fault));
}

// The JSON library stores non-negative parsed integers as unsigned and negative ones as signed, so
// each kind is compared in its own type. 3000000000 fits 64 bits but exceeds INT_MAX and is
// refused; without this test get<int>() would narrow it to another number.
bool FitsInt(const Json& value) {
    if (!value.is_number_integer()) return false;
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    const auto v = value.get<std::int64_t>();
    return v >= INT_MIN && v <= INT_MAX;
}

// The board reads a missing field as its default; the files we ship spell every field out, so a
// missing one is a slip worth reporting.
int ReadInt(const Json& object, const char* key, const std::string& file, int layer = -1) {
    auto it = object.find(key);
    if (it == object.end()) Fail(file, std::string(key) + " is missing", layer);
    // Type comes before range because FitsInt also returns false for a non-integer, and the
    // message would then blame the range. A value written as 5.0 is a float to the JSON library
    // and is refused here.
    if (!it->is_number_integer()) Fail(file, std::string(key) + " is not an integer", layer);
    if (!FitsInt(*it)) Fail(file, std::string(key) + " is out of range", layer);
    return it->get<int>();
}

double ReadDouble(const Json& object, const char* key, const std::string& file) {
    auto it = object.find(key);
    if (it == object.end()) Fail(file, std::string(key) + " is missing");
    // Whole numbers pass too, so an offset may be written as 0 or 0.0.
    if (!it->is_number()) Fail(file, std::string(key) + " is not a number");
    double value = it->get<double>();
    if (!std::isfinite(value)) Fail(file, std::string(key) + " is not a finite number");
    return value;
}

// N is deduced from the array, so one template serves both the level's and the layer's field list.
// Keys are compared exactly, which makes "levelID" an unknown field rather than a missing LevelID.
template <std::size_t N>
void RejectUnknownKeys(const Json& object, const std::array<const char*, N>& known, const std::string& file,
                       int layer = -1) {
    for (const auto& item : object.items()) {
        bool found = false;
        for (const char* name : known) found = found || item.key() == name;
        if (!found) Fail(file, "unknown field \"" + item.key() + "\" (field names are case-sensitive)", layer);
    }
}

// A new level field has to be added here as well as in Parse and Write, or files that carry it are
// refused as having an unknown field.
constexpr std::array<const char*, 12> LEVEL_FIELDS = {
    "LevelID",     "LevelName",   "RowNum",      "ColNum",       "LayerNum", "ColorNum", "FlowerNum", "CanPairNum",
    "GridOffsetX", "GridOffsetY", "FullStarTime", "IndexListPerLayerList"};
constexpr std::array<const char*, 2> LAYER_FIELDS = {"LayerID", "LayerIndexList"};

}  // namespace

LevelLayout LevelFile::Parse(const std::string& text, const std::string& fileName) {
    Json root;
    try {
        // The library's parse error is turned into a LevelFileError, so callers catch one type for
        // bad syntax and bad fields alike.
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail(fileName, std::string("not valid JSON: ") + e.what());
    }
    // The field lookups below need an object; an array or a bare number is valid JSON and would
    // get this far.
    if (!root.is_object()) Fail(fileName, "the level is not a JSON object");
    RejectUnknownKeys(root, LEVEL_FIELDS, fileName);

    LevelLayout level;
    level.LevelID = ReadInt(root, "LevelID", fileName);
    // This is the one optional field: when absent the name stays empty, and Write omits an empty
    // name, so the two agree.
    if (auto name = root.find("LevelName"); name != root.end()) {
        if (!name->is_string()) Fail(fileName, "LevelName is not a string");
        level.LevelName = name->get<std::string>();
    }
    level.RowNum = ReadInt(root, "RowNum", fileName);
    level.ColNum = ReadInt(root, "ColNum", fileName);
    level.LayerNum = ReadInt(root, "LayerNum", fileName);
    level.ColorNum = ReadInt(root, "ColorNum", fileName);
    level.FlowerNum = ReadInt(root, "FlowerNum", fileName);
    level.CanPairNum = ReadInt(root, "CanPairNum", fileName);
    level.GridOffsetX = ReadDouble(root, "GridOffsetX", fileName);
    level.GridOffsetY = ReadDouble(root, "GridOffsetY", fileName);
    level.FullStarTime = ReadInt(root, "FullStarTime", fileName);

    auto layers = root.find("IndexListPerLayerList");
    if (layers == root.end()) Fail(fileName, "IndexListPerLayerList is missing");
    if (!layers->is_array()) Fail(fileName, "IndexListPerLayerList is not an array");
    // Counts entries from 0 to give the faults below their place; the layers keep the file's
    // order.
    int position = 0;
    for (const Json& entry : *layers) {
        if (!entry.is_object()) Fail(fileName, "not an object", position);
        RejectUnknownKeys(entry, LAYER_FIELDS, fileName, position);
        LevelLayer layer;
        layer.LayerID = ReadInt(entry, "LayerID", fileName, position);
        auto list = entry.find("LayerIndexList");
        if (list == entry.end()) Fail(fileName, "LayerIndexList is missing", position);
        if (!list->is_array()) Fail(fileName, "LayerIndexList is not an array", position);
        for (const Json& index : *list) {
            // Negative indices and repeats pass, since this loop asks just for integers that fit
            // an int.
            if (!index.is_number_integer()) Fail(fileName, "LayerIndexList holds a value that is not an integer", position);
            if (!FitsInt(index)) Fail(fileName, "LayerIndexList holds an index out of range", position);
            layer.LayerIndexList.push_back(index.get<int>());
        }
        level.IndexListPerLayerList.push_back(std::move(layer));
        ++position;
    }
    return level;
}

// Fields are written in a fixed order with the layer list last, which is why every line before it
// can end in a comma. Text goes through the JSON library too, so quotes in a level name come out
// escaped.
std::string LevelFile::Write(const LevelLayout& level) {
    // Each value is printed by the JSON library; only the line layout is ours.
    auto line = [](const char* key, const Json& value) { return std::string("  \"") + key + "\": " + value.dump(); };
    std::string out = "{\n";
    out += line("LevelID", level.LevelID) + ",\n";
    if (!level.LevelName.empty()) out += line("LevelName", level.LevelName) + ",\n";
    out += line("RowNum", level.RowNum) + ",\n";
    out += line("ColNum", level.ColNum) + ",\n";
    out += line("LayerNum", level.LayerNum) + ",\n";
    out += line("ColorNum", level.ColorNum) + ",\n";
    out += line("FlowerNum", level.FlowerNum) + ",\n";
    out += line("CanPairNum", level.CanPairNum) + ",\n";
    out += line("GridOffsetX", level.GridOffsetX) + ",\n";
    out += line("GridOffsetY", level.GridOffsetY) + ",\n";
    out += line("FullStarTime", level.FullStarTime) + ",\n";
    out += "  \"IndexListPerLayerList\": [";
    for (std::size_t i = 0; i < level.IndexListPerLayerList.size(); ++i) {
        const LevelLayer& layer = level.IndexListPerLayerList[i];
        // ordered_json prints keys in the order they are set here, and dump() without an indent
        // keeps the whole layer on one line.
        nlohmann::ordered_json entry;
        entry["LayerID"] = layer.LayerID;
        entry["LayerIndexList"] = layer.LayerIndexList;
        // The separator goes in front of each entry, so no comma trails the last one: the first
        // layer starts with a line break, later ones with a comma and a line break.
        out += (i == 0 ? "\n    " : ",\n    ") + entry.dump();
    }
    // With no layers the bracket closes on the same line, giving "[]".
    out += level.IndexListPerLayerList.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::string LevelFile::FileName(int level) { return "level_" + std::to_string(level) + ".dat"; }

std::optional<int> LevelFile::LevelNumberOf(const std::string& fileName) {
    const std::string prefix = "level_", suffix = ".dat";
    // Using <= also turns away "level_.dat", whose 10 characters are just prefix and suffix. At
    // least one digit position is left, so digits[0] below exists.
    if (fileName.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    std::string digits = fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    // Nine digits give at most 999999999, which fits an int, so the sum below cannot overflow.
    // Refusing a leading 0 gives each number a single spelling and rules out level 0.
    if (digits.size() > 9 || digits[0] == '0') return std::nullopt;
    int value = 0;
    // For "level_12.dat" value goes 1, then 1 * 10 + 2 = 12. A sign, space or letter ends the
    // attempt.
    for (char ch : digits) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value;
}

}  // namespace LevelTools
