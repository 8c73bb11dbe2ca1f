/*
 * Computes MD5 digests through one of two backends picked at build time, each supplying the same
 * context type and the start, update and finish steps, so the public methods are written once. A
 * context is started, fed bytes in any number of pieces, then finished into upper-case
 * hexadecimal. The salted hash and its check build on the plain digest and read one process-wide
 * salt, shared by all CryptoMD5 objects.
 */
#include "framework/CryptoMD5.h"

#if PAGODA_PORTABLE_MD5
#include "framework/Md5Digest.h"
#else
#include <openssl/evp.h>
#endif

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "framework/SingletonRegistry.h"

namespace VantorFramework {

namespace {
std::string Hex(const unsigned char* digest, std::size_t size) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High half of the byte first, then the low half: 0x3F becomes "3F".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

#if PAGODA_PORTABLE_MD5
using Ctx = std::unique_ptr<Md5Digest>;
Ctx NewMd5() { return std::make_unique<Md5Digest>(); }
void Update(Md5Digest* ctx, const void* data, std::size_t size) { ctx->Update(data, size); }
std::string Finish(Md5Digest* ctx) {
    auto digest = ctx->Finish();
    return Hex(digest.data(), digest.size());
}
#else
// Lets the unique_ptr free the libcrypto context on every exit, including when an update throws.
struct CtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Ctx = std::unique_ptr<EVP_MD_CTX, CtxDeleter>;

/// A started MD5 context; libcrypto failures (never expected) throw.
Ctx NewMd5() {
    Ctx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5: libcrypto could not start a digest");
    return ctx;
}

void Update(EVP_MD_CTX* ctx, const void* data, std::size_t size) {
    if (EVP_DigestUpdate(ctx, data, size) != 1) throw std::runtime_error("MD5: libcrypto digest update failed");
}

std::string Finish(EVP_MD_CTX* ctx) {
    // Sized for the largest digest libcrypto can produce; size then reports the 16 bytes MD5
    // fills.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &size) != 1) throw std::runtime_error("MD5: libcrypto digest final failed");
    return Hex(digest, size);
}

#endif

int CodePoints(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;  // continuation bytes do not start a character
    return n;
}

// Main thread only, like the rest of the framework's settings.
struct SaltSetting {
    std::string salt{CryptoMD5::DEFAULT_SALT};
    bool registered = false;
};
// Built on first use, so the salt is ready even for a caller running during static initialisation.
SaltSetting& TheSalt() {
    static SaltSetting setting;
    return setting;
}
}  // namespace

std::string CryptoMD5::Hex(std::string_view bytes) {
    Ctx ctx = NewMd5();
    Update(ctx.get(), bytes.data(), bytes.size());
    return Finish(ctx.get());
}

std::string CryptoMD5::GetMD5Hash(std::string_view content) const {
    std::string a = Hex(Salt());
    std::string b = Hex(content);
    // Digests the 64 characters of the two hexadecimal texts, not their raw bytes.
    return Hex(a + b);
}

bool CryptoMD5::VerifyMd5Hash(std::string_view content, std::string_view hash) const {
    std::string mine = GetMD5Hash(content);
    // Besides rejecting a wrong length, this keeps the loop from indexing past the end of hash.
    if (mine.size() != hash.size()) return false;
    for (std::size_t i = 0; i < mine.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(hash[i])) != mine[i]) return false;
    return true;
}

std::string CryptoMD5::GetFileHash(const std::string& filePath) const {
    // Opened for reading only, so other readers are not shut out.
    std::ifstream in(filePath, std::ios::binary);
    if (!in) throw std::runtime_error("GetFileHash: cannot open " + filePath + ": " + std::strerror(errno));
    Ctx ctx = NewMd5();
    char buffer[64 * 1024];
    // The last, short read fails the stream yet still reports its bytes, so they are hashed before
    // the loop ends: 150000 bytes arrive as 65536, 65536 and 18928.
    while (in) {
        in.read(buffer, sizeof buffer);
        if (in.gcount() > 0) Update(ctx.get(), buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end also sets the fail state, so only bad() marks a real read error here.
    if (in.bad()) throw std::runtime_error("GetFileHash: cannot read " + filePath);
    return Finish(ctx.get());
}

void CryptoMD5::SetSalt(std::string salt) {
    if (CodePoints(salt) != SALT_LENGTH)
        throw std::invalid_argument("CryptoMD5::SetSalt: the salt must be exactly " + std::to_string(SALT_LENGTH) +
                                    " characters, got \"" + salt + "\"");
    auto& setting = TheSalt();
    setting.salt = std::move(salt);
    // The reset callback is registered by the first SetSalt; the flag stays set after a reset, so
    // later calls add no second one.
    if (!setting.registered) {
        setting.registered = true;
        Base::SingletonRegistry::Register([] {
            auto& s = TheSalt();
            // Compared before the default is put back, since afterwards the two would be equal.
            bool changed = s.salt != DEFAULT_SALT;
            s.salt = std::string(DEFAULT_SALT);
            return changed;
        });
    }
}

const std::string& CryptoMD5::Salt() { return TheSalt().salt; }

}  // namespace VantorFramework
