// The framework's shared digest helper: one CryptoMD5 for every caller (Crypto::md5.GetMD5Hash(…)).
#pragma once

#include "framework/CryptoMD5.h"

namespace VantorFramework {

class Crypto {
public:
    static inline const CryptoMD5 md5{};
};

}  // namespace VantorFramework
