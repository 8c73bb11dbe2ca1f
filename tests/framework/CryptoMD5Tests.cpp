// Digests: the salted text digest against values computed independently, its case-insensitive
// check, the salt setting, and the digest of a file's bytes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "SingletonReset.h"
#include "framework/Crypto.h"
#include "framework/Md5Digest.h"

using VantorFramework::Crypto;
using VantorFramework::CryptoMD5;

namespace {
// The digest is defined over a single process-wide salt; the fixture restores the default.
class CryptoMD5Test : public SingletonReset {};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

TEST_F(CryptoMD5Test, SaltedDigestMatchesKnownValues) {
    // md5hex(md5hex("Pagoda#Salt13") + md5hex(content)), upper case, computed outside the game.
    struct Case {
        const char* content;
        const char* digest;
    };
    for (Case c : {Case{"hello", "45D77BBD74ECF4876A1DDE9F1B4E8358"}, Case{"", "F4A633F266B4370F03F900148576B5DD"},
                   Case{"关卡7", "1CE4C68087B9EDC87A63ED9D40DBC142"}}) {
        EXPECT_EQ(Crypto::md5.GetMD5Hash(c.content), c.digest) << c.content;
    }
}

TEST_F(CryptoMD5Test, VerifyIgnoresLetterCaseAndRejectsOtherDigests) {
    std::string hash = Crypto::md5.GetMD5Hash("stars=3");
    EXPECT_TRUE(Crypto::md5.VerifyMd5Hash("stars=3", Lower(hash)));
    EXPECT_TRUE(Crypto::md5.VerifyMd5Hash("stars=3", hash));
    EXPECT_FALSE(Crypto::md5.VerifyMd5Hash("stars=2", hash));
    EXPECT_FALSE(Crypto::md5.VerifyMd5Hash("stars=3", hash.substr(1)));
    EXPECT_FALSE(Crypto::md5.VerifyMd5Hash("stars=3", ""));
}

TEST_F(CryptoMD5Test, ADigestOnlyVerifiesWithItsOwnSalt) {
    std::string withDefault = Crypto::md5.GetMD5Hash("hello");
    CryptoMD5::SetSalt("0123456789abc");
    EXPECT_EQ(Crypto::md5.GetMD5Hash("hello"), "A071F99207EF2D25D4AA2924AFABEF6E");
    EXPECT_FALSE(Crypto::md5.VerifyMd5Hash("hello", withDefault));
}

TEST_F(CryptoMD5Test, SaltMustBeThirteenCharacters) {
    for (const char* bad : {"", "short", "fourteen chars", "0123456789abcd"}) {
        EXPECT_THROW(CryptoMD5::SetSalt(bad), std::invalid_argument) << bad;
        EXPECT_EQ(CryptoMD5::Salt(), CryptoMD5::DEFAULT_SALT);
    }
    CryptoMD5::SetSalt("一二三四五六七八九十百千万");  // 13 characters, 39 bytes
    EXPECT_EQ(CryptoMD5::Salt(), "一二三四五六七八九十百千万");
}

TEST_F(CryptoMD5Test, FileHashIsThePlainDigestOfItsBytes) {
    std::string path = TempDir() + "/abc.bin";
    std::ofstream(path, std::ios::binary) << "abc";
    EXPECT_EQ(Crypto::md5.GetFileHash(path), "900150983CD24FB0D6963F7D28E17F72");
    std::ofstream(path, std::ios::binary | std::ios::trunc).close();
    EXPECT_EQ(Crypto::md5.GetFileHash(path), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_THROW(Crypto::md5.GetFileHash(TempDir() + "/missing.bin"), std::runtime_error);
}

// The browser build digests with our own MD5; it must agree with libcrypto byte for byte, across
// the padding boundaries (55/56/64 bytes) and over data longer than one read buffer.
TEST_F(CryptoMD5Test, ThePortableDigestAgreesWithLibcrypto) {
    std::string data;
    std::uint32_t x = 12345;
    for (int i = 0; i < 300000; ++i) data += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    for (std::size_t size : {0u, 1u, 3u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 300000u}) {
        std::string path = TempDir() + "/md5-" + std::to_string(size) + ".bin";
        std::ofstream(path, std::ios::binary) << data.substr(0, size);
        VantorFramework::Md5Digest portable;
        // Fed in uneven pieces, as a streaming read would.
        for (std::size_t at = 0; at < size; at += 37) portable.Update(data.data() + at, std::min<std::size_t>(37, size - at));
        std::string hex;
        for (std::uint8_t byte : portable.Finish()) hex += fmt::format("{:02X}", byte);
        EXPECT_EQ(hex, Crypto::md5.GetFileHash(path)) << size << " bytes";
    }
}
