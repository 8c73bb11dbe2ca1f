#include "framework/LDebug.h"

#include "framework/SingletonRegistry.h"

namespace VantorFramework {

void LDebug::SetEnable(bool enable) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        Base::SingletonRegistry::Register([] {
            bool was = _enable;
            _enable = false;
            return was;
        });
    }
    _enable = enable;
}

std::string LDebug::Format(std::string_view content, LogColor color) {
    return fmt::format("<color={0}>{1}</color>", ToString(color), content);
}

void LDebug::Write(LogLevel level, std::string_view content, LogColor color) {
    if (!_enable) return;
    // The engine log swallows its own failures; a formatting failure must not reach the caller either.
    try {
        ::Log::Write(level, Format(content, color));
    } catch (...) {
    }
}

}  // namespace VantorFramework
