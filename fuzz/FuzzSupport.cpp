#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {
struct Scratch {
    std::string path;
    // Under the build folder, so a run leaves nothing elsewhere even when the fuzzer ends the
    // process without running destructors; one folder per process for parallel runs.
    Scratch() : path(std::string(PAGODA_FUZZ_SCRATCH) + "/" + std::to_string(getpid())) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};
}  // namespace

bool Verbose() { return std::getenv("PAGODA_FUZZ_LOG") != nullptr; }

const std::string& ScratchDir() {
    static Scratch scratch;
    return scratch.path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

void ClearScratch() {
    for (const auto& entry : fs::directory_iterator(ScratchDir())) fs::remove_all(entry.path());
}

void SilenceLog() {
    if (Verbose()) return;
    Log::SetEnabled(false);
    Log::SetEchoToStderr(false);
}

}  // namespace fuzz
