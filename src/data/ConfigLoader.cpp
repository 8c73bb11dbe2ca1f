/*
 * Turns JSON configuration text into one scene node carrying the three configuration components.
 * BuildConfigNode reads the file and hands its text to BuildConfigNodeFromText, which parses it
 * and checks the top-level shape and names before the scene is asked for a node. Each component is
 * then configured inside the creation callback.
 */
#include "data/ConfigLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/RegularFile.h"

#include "data/ChapterManager.h"
#include "data/ConfigFields.h"
#include "data/GameConfig.h"
#include "data/MissionConfig.h"
#include "engine/Scene.h"

namespace {
using nlohmann::json;

const json& Section(const json& root, const char* name) {
    // Static because a reference to it is returned and must outlive the call. An absent component
    // is configured from this empty object and so keeps its defaults.
    static const json empty = json::object();
    auto it = root.find(name);
    return it == root.end() ? empty : *it;
}
}  // namespace

Node* ConfigLoader::BuildConfigNode(Scene& scene, const std::string& path) {
    RegularFile::ReadResult file = RegularFile::Read(path, RegularFile::DATA_CAP);
    if (!file.ok) throw ConfigError(file.error);  // names the file and says why
    return BuildConfigNodeFromText(scene, file.text, path);
}

Node* ConfigLoader::BuildConfigNodeFromText(Scene& scene, const std::string& text, const std::string& fileName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ConfigError(fileName + ": not valid JSON: " + e.what());
    }
    if (!root.is_object()) throw ConfigError(fileName + ": must hold one JSON object, not " + (root.is_array() ? "an array" : std::string("a ") + root.type_name()));
    // Section treats an absent name as empty, so without this check a misspelt component would
    // silently run on defaults.
    for (auto& [name, value] : root.items())
        if (name != "GameConfig" && name != "ChapterManager" && name != "MissionConfig")
            throw ConfigError(fileName + ": has no component \"" + name + "\" (GameConfig, ChapterManager or MissionConfig)");

    try {
        return scene.CreateBuilt(NODE_NAME, nullptr, [&](Node& node) {
            node.AddComponent<GameConfig>()->Configure(Section(root, "GameConfig"));
            node.AddComponent<ChapterManager>()->Configure(Section(root, "ChapterManager"));
            node.AddComponent<MissionConfig>()->Configure(Section(root, "MissionConfig"));
        });
    } catch (const ConfigError& e) {
        // Configure's messages name only the component and field, so the file name is put in front
        // here.
        throw ConfigError(fileName + ": " + e.what());
    }
}
