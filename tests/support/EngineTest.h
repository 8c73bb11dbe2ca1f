// The fixture every engine-level test stands on: a fresh headless engine per test, a captured log,
// and a clean process-wide state (random stream, clock) before and after.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/headless/HeadlessApp.h"

/// Records log lines while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return _lines; }
    /// Lines of a level that contain `text`.
    int Count(LogLevel level, const std::string& text) const;
    bool Contains(const std::string& text) const;

private:
    std::vector<std::string> _lines;
    std::vector<LogLevel> _levels;
    EventToken _token;
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    HeadlessApp& App() { return *_app; }
    Scene& GetScene() { return _app->GetScene(); }
    /// A fresh, empty folder under the system's temporary folder, removed after the test.
    const std::string& TempDir();

    LogCapture log;

private:
    std::unique_ptr<HeadlessApp> _app;
    std::string _tempDir;
};
