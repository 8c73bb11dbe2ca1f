// The whole game headless for the screens' benchmarks: the shipped templates and art, a fixed
// seed, a data folder of its own (removed afterwards), brought up to its main menu; the log kept
// off the terminal while it runs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "engine/headless/HeadlessApp.h"

struct HeadlessGame {
    /// `name` tells the benchmark's data folder apart from another's.
    explicit HeadlessGame(const std::string& name, int width = 540, int height = 960);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    /// Enters the level from the menu and waits until it is live and the camera has settled.
    void EnterLevel(int level);

    HeadlessApp app;
    std::filesystem::path dataDir;
    std::unique_ptr<GameSession> session;
};
