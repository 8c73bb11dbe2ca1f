// The engine log. Lines go to stderr (<color=…> tags shown as terminal colours when stderr is a
// terminal, stripped otherwise), to a log file in the data folder once one is opened (tags
// stripped), and to listeners (raw text, for tests and overlays). The enable switch silences
// information and warnings; errors always get through, so a failure is never lost.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Event.h"

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
/// In a catch block: logs "<what>: <message>" as an error for whatever is being handled; a thrown
/// value that is not a std::exception reads "an unknown error".
void Failure(std::string_view what);

void SetEnabled(bool enabled);
bool Enabled();
/// Appends to this file from now on; an empty path closes it. Returns false if it cannot be opened.
bool OpenFile(const std::string& path);
/// Also echo to stderr (on by default; tests may turn it off to keep their output short).
void SetEchoToStderr(bool echo);
bool EchoesToStderr();
EventToken AddListener(std::function<void(LogLevel, const std::string&)> listener);
void RemoveListener(EventToken token);

/// "<color=red>x</color>" → "x".
std::string StripColorTags(std::string_view text);
/// Tags turned into ANSI colour sequences.
std::string ToAnsi(std::string_view text);
}  // namespace Log
