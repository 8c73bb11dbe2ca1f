// The switchable coloured logger: nothing at all while disabled, and the exact line and level
// while enabled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingletonReset.h"
#include "framework/LDebug.h"

using VantorFramework::LDebug;
using VantorFramework::LogColor;

namespace {
// Checks the static coloured logger against the lines and levels that the fixture's log captures.
// The first test asserts that logging is off at the start, and the others call SetEnable(true)
// before they write. A message comes out as one line wrapped in a color tag, and the method called
// decides its level.
class LDebugTest : public SingletonReset {};

// EachColourIsNamedInLowerCase pairs this list with its names by index, so a new colour has to go
// into both at the same place.
const std::vector<LogColor> kAllColors = {LogColor::black, LogColor::white,  LogColor::red,    LogColor::yellow, LogColor::green,
                                          LogColor::blue,  LogColor::purple, LogColor::orange, LogColor::grey};
}  // namespace

TEST_F(LDebugTest, DisabledLogsNothingWhateverTheColourOrLevel) {
    ASSERT_FALSE(LDebug::Enable());
    for (LogColor color : kAllColors) {
        LDebug::Log("info", color);
        LDebug::LogWarning("warning", color);
        LDebug::LogError("error", color);
        LDebug::LogForEach(std::vector<std::string>{"a", "b"}, color);
    }
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(LDebugTest, LogWritesTheColourTaggedLine) {
    LDebug::SetEnable(true);
    LDebug::Log("x", LogColor::red);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "<color=red>x</color>");
    EXPECT_EQ(log.Count(LogLevel::Info, "<color=red>x</color>"), 1);
}

TEST_F(LDebugTest, EachColourIsNamedInLowerCase) {
    LDebug::SetEnable(true);
    const std::vector<std::string> names = {"black", "white", "red", "yellow", "green", "blue", "purple", "orange", "grey"};
    for (std::size_t i = 0; i < kAllColors.size(); ++i) LDebug::Log("t", kAllColors[i]);
    // Asserting the size first ends the test when a line is missing, before the loop could read
    // past the end.
    ASSERT_EQ(log.Lines().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(log.Lines()[i], "<color=" + names[i] + ">t</color>");
}

TEST_F(LDebugTest, LevelsAndTheDefaultColour) {
    LDebug::SetEnable(true);
    // No colour is given here, so the line must come out black.
    LDebug::Log("i");
    LDebug::LogWarning("w", LogColor::yellow);
    LDebug::LogError("e", LogColor::grey);
    EXPECT_EQ(log.Count(LogLevel::Info, "<color=black>i</color>"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "<color=yellow>w</color>"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "<color=grey>e</color>"), 1);
}

TEST_F(LDebugTest, LogForEachWritesOneErrorLinePerElementInOrder) {
    LDebug::SetEnable(true);
    LDebug::LogForEach(std::vector<int>{3, 1, 2}, LogColor::blue);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"<color=blue>3</color>", "<color=blue>1</color>", "<color=blue>2</color>"}));
    // The text is only the common start of the three lines, so this counts by level: all three
    // must be errors.
    EXPECT_EQ(log.Count(LogLevel::Error, "<color=blue>"), 3);
}
