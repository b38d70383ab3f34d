// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_keys.h"

#include <array>
#include <cerrno>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <stdexcept>
#include <sys/random.h>
#include <system_error>

namespace tallowick::server {
namespace {

std::string HexOf(const unsigned char* bytes, std::size_t count) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t index = 0; index < count; ++index) {
        hex += Digits[bytes[index] >> 4];
        hex += Digits[bytes[index] & 0x0f];
    }
    return hex;
}

// getrandom blocks only before the kernel's pool is first filled, and may
// give fewer bytes than asked when a signal comes.
std::string RandomHex(std::size_t bytes) {
    std::array<unsigned char, 64> random{};
    std::size_t filled = 0;
    while (filled < bytes) {
        const ssize_t got = getrandom(random.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
        filled += static_cast<std::size_t>(got);
    }
    return HexOf(random.data(), bytes);
}

} // namespace

std::string NewPoolId() {
    return RandomHex(16);
}

std::string NewKey() {
    return RandomHex(32);
}

std::string DigestOf(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return HexOf(digest.data(), length);
}

bool SameDigest(std::string_view one, std::string_view other) {
    // Digests all have one length; only their bytes are secret.
    return one.size() == other.size() && CRYPTO_memcmp(one.data(), other.data(), one.size()) == 0;
}

} // namespace tallowick::server
