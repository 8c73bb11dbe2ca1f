// The start-scene component that carries the chapters' star conditions and brings the chapter
// model up during module registration.
#pragma once

#include <vector>

#include "framework/SingletonMono.h"

class ChapterManager : public VantorFramework::Base::SingletonMono<ChapterManager> {
public:
    /// Entry k: the stars that open chapter k; one entry per chapter. Entries 0 and 1 decide
    /// nothing (chapter 0 is always open, chapter 1 opens with the prologue).
    std::vector<int> chapterStarCondition;

    /// Builds the chapter list (ChapterDataModel::Init) and has it checked against the levels
    /// index once that is read.
    void Install();
    void UnInstall() {}

    /// Takes the configuration file's "ChapterManager" object (ConfigFields rules).
    void Configure(const nlohmann::json& values) override;
};
