/*
 * Captures log output and builds a headless app around reset process-wide state. The capture
 * listens from its construction to its destruction, and the fixture sets log, clock and random
 * state before creating the app. The temporary folder is made on first request and deleted with
 * the fixture.
 */
#include "EngineTest.h"

#include <unistd.h>

#include <filesystem>

#include "engine/Clock.h"
#include "engine/Random.h"

LogCapture::LogCapture() {
    _token = Log::AddListener([this](LogLevel level, const std::string& line) {
        _lines.push_back(line);
        _levels.push_back(level);
    });
}

LogCapture::~LogCapture() { Log::RemoveListener(_token); }

int LogCapture::Count(LogLevel level, const std::string& text) const {
    int n = 0;
    for (std::size_t i = 0; i < _lines.size(); ++i)
        if (_levels[i] == level && _lines[i].find(text) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(const std::string& text) const {
    for (auto& line : _lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

EngineTest::EngineTest() {
    Log::SetEnabled(true);
    Log::SetEchoToStderr(false);
    Clock::Reset();
    Random::SetFixedSeed(std::nullopt);
    Random::InitState(1);
    _app = std::make_unique<HeadlessApp>();
    _app->GetEngine().App().targetFrameRate = 100;
}

EngineTest::~EngineTest() {
    // The app goes first, while the clock source and the temporary folder still exist.
    _app.reset();
    Clock::Reset();
    Log::SetEchoToStderr(true);
    if (!_tempDir.empty()) std::filesystem::remove_all(_tempDir);
}

const std::string& EngineTest::TempDir() {
    if (_tempDir.empty()) {
        auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            auto candidate = base / ("pagoda-test-" + std::to_string(::getpid()) + "-" + std::to_string(i));
            // False means the name is taken, so the next number is tried.
            if (std::filesystem::create_directory(candidate)) {
                _tempDir = candidate.string();
                break;
            }
        }
    }
    return _tempDir;
}
