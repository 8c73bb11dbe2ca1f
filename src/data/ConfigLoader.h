// Builds the start scene's configuration components (GameConfig, ChapterManager, MissionConfig)
// from the shipped configuration file, with their values in place before they wake (so clearData
// acts at wake-up); a component or field the file leaves out keeps its default.
#pragma once

#include <string>

class Node;
class Scene;

/// The file is one JSON object with one object per component:
///   { "GameConfig": {…}, "ChapterManager": {"chapterStarCondition": […]}, "MissionConfig": {…} }
class ConfigLoader {
public:
    /// The configuration file, relative to the assets folder.
    static constexpr const char* CONFIG_FILE = "config/game.json";
    /// The node that carries the three components.
    static constexpr const char* NODE_NAME = "Config";

    /// Reads the file at `path` and builds the node. A file that cannot be read or parsed, or a
    /// value of the wrong type or range, throws ConfigError naming the file and the field; no
    /// node is left behind then.
    static Node* BuildConfigNode(Scene& scene, const std::string& path);
    /// The same from the file's text; `fileName` names it in messages.
    static Node* BuildConfigNodeFromText(Scene& scene, const std::string& text, const std::string& fileName);
};
