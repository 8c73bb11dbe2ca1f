// The framework's switchable logger: coloured lines "<color=NAME>TEXT</color>" through the engine
// log, written only while Enable is on (the application sets it from its debug switch at start-up).
// Logging never fails the caller.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/Log.h"
#include "framework/LogColor.h"

namespace VantorFramework {

class LDebug {
public:
    /// Off until the application turns it on; resetting the singletons turns it off again.
    static bool Enable() { return _enable; }
    static void SetEnable(bool enable);

    static void Log(std::string_view content, LogColor color = LogColor::black) { Write(LogLevel::Info, content, color); }
    static void LogWarning(std::string_view content, LogColor color = LogColor::black) { Write(LogLevel::Warning, content, color); }
    static void LogError(std::string_view content, LogColor color = LogColor::black) { Write(LogLevel::Error, content, color); }

    /// One error line per element, in enumeration order; elements are written as fmt writes them.
    template <class Collection>
    static void LogForEach(const Collection& contens, LogColor color = LogColor::black) {
        if (!_enable) return;
        for (const auto& element : contens) Write(LogLevel::Error, fmt::format("{}", element), color);
    }
    static void LogForEach(std::initializer_list<std::string_view> contens, LogColor color = LogColor::black) {
        LogForEach<std::initializer_list<std::string_view>>(contens, color);
    }

    /// "<color=red>x</color>".
    static std::string Format(std::string_view content, LogColor color);

private:
    static void Write(LogLevel level, std::string_view content, LogColor color);
    static inline bool _enable = false;
};

}  // namespace VantorFramework
