#include "engine/sdl/GraphicsDevices.h"

#include <string>

namespace GraphicsDevices {
bool Present(const std::filesystem::path& devices) {
#if defined(__linux__) && !defined(__ANDROID__)
    namespace fs = std::filesystem;
    std::error_code ec;
    // A virtual machine's bridge to the host's graphics (WSL's), or a proprietary driver's
    // device beside no kernel one.
    if (fs::exists(devices / "dxg", ec) || fs::exists(devices / "nvidia0", ec)) return true;
    for (fs::directory_iterator it(devices / "dri", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    (void)devices;
    return true;
#endif
}
}  // namespace GraphicsDevices
