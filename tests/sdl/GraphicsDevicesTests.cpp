// Which machines draw with GL: a table of device folders, as /dev would hold them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/sdl/GraphicsDevices.h"

namespace fs = std::filesystem;

// Each row builds a small device folder on disk and asks Present about that folder, so the result
// never depends on the devices of the machine running the test.
TEST(GraphicsDevices, OnlyADeviceAGlDriverDrawsWithCounts) {
    struct Case {
        const char* what;
        std::vector<std::string> entries;  // files under the device folder; a trailing / makes a folder
        bool present;
    };
    const Case cases[] = {
        {"nothing at all", {}, false},
        {"an empty graphics folder", {"dri/"}, false},
        {"only the folder of links to cards", {"dri/by-path/"}, false},
        {"a kernel graphics card", {"dri/card0"}, true},
        {"a render node alone (a container given only that)", {"dri/renderD128"}, true},
        {"the proprietary driver's device, with no kernel one", {"nvidia0", "nvidiactl"}, true},
        {"the proprietary driver's control device alone", {"nvidiactl"}, false},
        {"a virtual machine's bridge to the host's graphics", {"dxg"}, true},
        {"unrelated devices", {"null", "tty0", "snd/"}, false},
    };
    const fs::path root = fs::path(testing::TempDir()) / "graphics-devices";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from an empty folder; otherwise dri/card0 from one row would still be
        // there to make a later row present.
        fs::remove_all(root);
        fs::create_directories(root);
        for (const std::string& entry : c.entries) {
            if (entry.ends_with('/')) {
                // An entry such as dri/by-path/ makes dri as well, with no file in either.
                fs::create_directories(root / entry);
            } else {
                // An ofstream creates a file but not its folders, so dri has to exist before
                // dri/card0 can be written.
                fs::create_directories((root / entry).parent_path());
                std::ofstream(root / entry).put('\n');
            }
        }
        EXPECT_EQ(GraphicsDevices::Present(root), c.present);
    }
    fs::remove_all(root);
    // The folder is gone by now, so Present must answer false for a missing path; an exception
    // would fail the test too.
    EXPECT_FALSE(GraphicsDevices::Present(root)) << "a device folder that cannot be read has none";
}
