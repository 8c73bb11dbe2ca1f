// MD5 digests written as 32 upper-case hexadecimal characters: a salted digest of a text (for
// values the player should not edit by hand), its check, and the digest of a file's bytes.
// Computed by libcrypto.
#pragma once

#include <string>
#include <string_view>

namespace VantorFramework {

class CryptoMD5 {
public:
    /// hex(hex(salt) + hex(content)), hex being the upper-case MD5 of the UTF-8 text.
    std::string GetMD5Hash(std::string_view content) const;
    /// GetMD5Hash(content) equals `hash`, ignoring letter case.
    bool VerifyMd5Hash(std::string_view content, std::string_view hash) const;
    /// The MD5 of the file's bytes. Throws std::runtime_error when it cannot be read.
    std::string GetFileHash(const std::string& filePath) const;

    /// The plain MD5 of `bytes`, upper-case hexadecimal.
    static std::string Hex(std::string_view bytes);

    /// The salt is 13 characters (UTF-8 code points) by the digest's definition; any other length
    /// throws std::invalid_argument and leaves the salt unchanged. A digest made with one salt
    /// only verifies with the same salt. Resetting the singletons restores the default.
    static void SetSalt(std::string salt);
    static const std::string& Salt();
    static constexpr std::string_view DEFAULT_SALT = "Pagoda#Salt13";
    static constexpr int SALT_LENGTH = 13;
};

}  // namespace VantorFramework
