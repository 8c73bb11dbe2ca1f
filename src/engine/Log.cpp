/*
 * Sends each log line to stderr, an optional file and the listeners, all from one shared state.
 * Every convenience call ends in Write, which filters by level and does its output under the
 * state's mutex, then raises the listeners once the mutex is released. The switches and the file
 * stream are changed under that same mutex.
 */
#include "engine/Log.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>

namespace {
struct LogState {
    std::mutex mutex;  // the file loader's worker may log too
    bool enabled = true;
    bool echo = true;
    std::ofstream file;
    Event<LogLevel, const std::string&> listeners;
};
// Built on first use, so a log call made while other statics are still being initialised finds it
// ready.
LogState& State() {
    static LogState state;
    return state;
}

// Group 1 takes part only in an opening tag; ToAnsi tells opening from closing by it.
const std::regex& TagPattern() {
    static const std::regex pattern(R"(<color=([#A-Za-z0-9]+)>|</color>)");
    return pattern;
}

const char* AnsiFor(const std::string& name) {
    static const std::map<std::string, const char*> codes = {
        {"black", "\033[90m"}, {"white", "\033[97m"}, {"red", "\033[31m"},    {"yellow", "\033[33m"}, {"green", "\033[32m"},
        {"blue", "\033[34m"},  {"purple", "\033[35m"}, {"orange", "\033[38;5;208m"}, {"grey", "\033[37m"},
    };
    auto it = codes.find(name);
    // An unlisted name, or a hex value such as #ff0000, gives no colour code: the tag just
    // disappears.
    return it == codes.end() ? "" : it->second;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

namespace Log {

std::string StripColorTags(std::string_view text) {
    return std::regex_replace(std::string(text), TagPattern(), "");
}

std::string ToAnsi(std::string_view text) {
    std::string out;
    // The regex iterators point into this string, so it must outlive the loop.
    std::string s(text);
    auto begin = std::sregex_iterator(s.begin(), s.end(), TagPattern());
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out.append(s, last, it->position() - last);
        // "<color=red>x</color>" becomes the red code, x, then the reset code.
        out += (*it)[1].matched ? AnsiFor((*it)[1].str()) : "\033[0m";
        last = it->position() + it->length();
    }
    out.append(s, last);
    return out;
}

void Write(LogLevel level, std::string_view text) {
    auto& st = State();
    std::string line(text);
    {
        std::lock_guard lock(st.mutex);
        // Returning here skips the listeners too, so a silenced line reaches nobody.
        if (!st.enabled && level != LogLevel::Error) return;
        if (st.echo) {
            std::string shown = isatty(STDERR_FILENO) ? ToAnsi(line) : StripColorTags(line);
            std::fprintf(stderr, "%s%s\n", Prefix(level), shown.c_str());
        }
        if (st.file.is_open()) {
            st.file << Prefix(level) << StripColorTags(line) << '\n';
            // Flushed per line, so the last lines are already handed to the system if the process
            // dies.
            st.file.flush();
        }
    }
    // Outside the lock because std::mutex is not recursive: a listener that logs or flips a switch
    // would otherwise deadlock.
    st.listeners.Raise(level, line);
}

void Failure(std::string_view what) {
    std::string message = "an unknown error";
    try {
        // Rethrows the exception being handled to learn its type; with none in flight this would
        // terminate the program.
        throw;
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    Error(std::string(what) + ": " + message);
}

void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}
bool Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}
void SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

bool EchoesToStderr() {
    std::lock_guard lock(State().mutex);
    return State().echo;
}

bool OpenFile(const std::string& path) {
    std::lock_guard lock(State().mutex);
    auto& file = State().file;
    // An open stream refuses a second open. The old file is closed even if the new path then
    // fails, which leaves no file output.
    if (file.is_open()) file.close();
    if (path.empty()) return true;
    file.open(path, std::ios::app);
    return file.is_open();
}

EventToken AddListener(std::function<void(LogLevel, const std::string&)> listener) {
    return State().listeners.Subscribe(std::move(listener));
}
void RemoveListener(EventToken token) { State().listeners.Unsubscribe(token); }

}  // namespace Log
