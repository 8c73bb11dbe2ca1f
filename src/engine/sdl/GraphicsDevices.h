// Whether the machine has a graphics device to draw with. Where it has none, a GL driver draws on
// the processor (Mesa's llvmpipe), and for this game's flat pictures SDL's own software renderer
// does the same work for less: about a third of the memory (no compiled drawing code), no
// drawing threads to wake, and a steadier frame rate on two cores.
#pragma once

#include <filesystem>

namespace GraphicsDevices {
/// On Linux, whether `devices` (the machine's /dev) holds a device a GL driver draws with: a
/// kernel graphics card or render node, a proprietary driver's own device, or a virtual
/// machine's bridge to the host's graphics. Elsewhere the platform always provides one.
bool Present(const std::filesystem::path& devices = "/dev");
}  // namespace GraphicsDevices
