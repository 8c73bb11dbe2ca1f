// MD5 in plain C++, for platforms without libcrypto (the browser build). The desktop build uses
// libcrypto; a test checks that both give the same digests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace VantorFramework {

class Md5Digest {
public:
    Md5Digest();
    void Update(const void* data, std::size_t size);
    /// The 16 digest bytes; the object is spent afterwards.
    std::array<std::uint8_t, 16> Finish();

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 4> _state;
    std::array<std::uint8_t, 64> _buffer{};
    std::uint64_t _length = 0;  // bytes so far
};

}  // namespace VantorFramework
