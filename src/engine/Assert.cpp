#include "engine/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace assert_detail {

void Fail(const char* condition, const char* message, const char* file, int line) {
    // The path from the source folder on, the same on every machine.
    std::string_view path(file);
    if (auto at = path.rfind("src/"); at != std::string_view::npos) path.remove_prefix(at);
    std::string text = std::string("assertion failed: ") + condition + " (" + message + ") at " + std::string(path) +
                       ":" + std::to_string(line);
    Log::Error(text);  // to the log file and the listeners
    if (!Log::EchoesToStderr()) std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace assert_detail
